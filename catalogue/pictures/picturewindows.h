#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace catalogue {

class CatalogueSession;
class CatalogueView;
class ExampleFrom;
class frmThumbnail;
class Infoform;
class PicForm;

// Opens the picture windows for the main window: one of each kind, an open one raised (the
// viewer replaced), and all closed when the main window goes.
class PictureWindows : public QObject
{
    Q_OBJECT

public:
    PictureWindows(CatalogueView &view, CatalogueSession &session, QWidget *owner);

    // imgPicture_DblClick and DBGrid1_DblClick: the current entry's picture in a new viewer.
    void openEntryPicture();
    // A double click on picture opens the current entry's picture from now on.
    void openOnDoubleClick(QWidget *picture);

    void showViewer(const QString &caption, const QString &path);
    void showThumbnails();
    void showInfo();
    void showExample(const QString &path);

    void closeAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeViewer();

    CatalogueView &view_;
    CatalogueSession &session_;
    QWidget *owner_;
    QPointer<PicForm> viewer_;
    QPointer<frmThumbnail> thumbnails_;
    QPointer<Infoform> info_;
    QPointer<ExampleFrom> example_;
};

} // namespace catalogue
