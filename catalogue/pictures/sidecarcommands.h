#pragma once

#include <QObject>

class QWidget;

namespace catalogue {

class CatalogueSession;
class SidecarKeeper;

// The main window's side of the XMP sidecars: keeping them up to date from the history of
// entries once the catalogue is loaded, telling a failure once a run, and the window that
// writes them.
class SidecarCommands : public QObject
{
    Q_OBJECT

public:
    SidecarCommands(CatalogueSession &session, QWidget &window);

    // From the catalogue's load on, each entry stored updates its picture's sidecar while the
    // setting says so.
    void keepUpToDate();
    // "Write picture metadata...": the entries shown or the whole catalogue.
    void writePictureMetadata();

private:
    void tellFailure(const QString &path, const QString &cause);

    CatalogueSession &session_;
    QWidget &window_;
    SidecarKeeper *keeper_ = nullptr; // from the load on
    bool failureTold_ = false;        // the user hears of a failed sidecar once a run
};

} // namespace catalogue
