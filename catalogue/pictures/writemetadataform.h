#pragma once

#include "catalogue/sidecars/sidecarfiles.h"

#include <QDialog>
#include <QFutureWatcher>
#include <atomic>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace catalogue {

class SidecarKeeper;

// Writes XMP sidecars beside the pictures of the entries shown or of the whole catalogue, on
// a worker with progress and Cancel, and keeps the sidecar settings: the naming and whether
// each stored change updates its sidecar.
class WriteMetadataForm : public QDialog
{
    Q_OBJECT

public:
    // shown: the grid's record source, of shownCount entries.
    WriteMetadataForm(QString databasePath, db::Select shown, qint64 shownCount,
                      SidecarKeeper &keeper, QString settingsPath, QWidget *parent = nullptr);
    ~WriteMetadataForm() override;

    bool busy() const { return writing_.isRunning(); }
    void reject() override;

signals:
    void writingFinished();

private:
    void WriteCMD_Click();
    void CancelCMD_Click();
    void saveSettings();
    void showBusy(bool busy);
    void writingDone();

    QRadioButton *ShownOPT;            // the entries the grid shows
    QRadioButton *WholeOPT;            // every entry of the catalogue
    QRadioButton *AfterPictureNameOPT; // photo.jpg.xmp
    QRadioButton *InsteadOfSuffixOPT;  // photo.xmp
    QCheckBox *KeepUpToDateCHK;        // each stored change writes its sidecar
    QLabel *Summary;
    QProgressBar *Progress;
    QListWidget *Failures; // the sidecars not written, each with its cause
    QPushButton *WriteCMD;
    QPushButton *CancelCMD;
    QPushButton *CloseCMD;

    QString databasePath_;
    db::Select shown_;
    SidecarKeeper &keeper_;
    QString settingsPath_;
    std::atomic_bool cancel_{false};
    QFutureWatcher<SidecarWriting> writing_;
};

} // namespace catalogue
