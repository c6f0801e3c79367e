#include "picturewindows.h"

#include "catalogue/schema/picturefile.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/windows/catalogueview.h"
#include "examplefrom.h"
#include "frmthumbnail.h"
#include "infoform.h"
#include "picform.h"
#include "platform/db/recordset.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"

#include <QEvent>
#include <QScreen>

namespace catalogue {
namespace {

template <typename Window> void bringUp(Window *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// The viewer and the example open in the middle of the screen.
void centreOnScreen(QWidget *window)
{
    // The window needs its final size first, as half of it is subtracted: 800 by 600 on an
    // available 1920 by 1040 at the origin gives 959 - 399 and 519 - 299, so its corner lands at
    // 560, 220.
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

// "Airline - Type - Registration" of the current entry; a Null column leaves its part empty.
QString entryCaption(const db::Recordset *records)
{
    QStringList parts;
    for (const char *column : {"Airline", "Type", "Registration"}) {
        const QVariant value = records && records->hasCurrentRow()
                                   ? records->value(QString::fromLatin1(column))
                                   : QVariant();
        parts << (value.isNull() ? QString() : value.toString());
    }
    return parts.join(QStringLiteral(" - "));
}

} // namespace

PictureWindows::PictureWindows(CatalogueView &view, CatalogueSession &session, QWidget *owner)
    : QObject(owner), view_(view), session_(session), owner_(owner)
{
}

void PictureWindows::openEntryPicture()
{
    // Closed before the path is checked, so the previous entry's picture does not stay open behind
    // the message that this one has none.
    closeViewer();
    const QString path = view_.currentPicturePath();
    if (!entryPictureExists(path)) {
        shared::showMessage(owner_, QStringLiteral("No Picture to display"),
                            QStringLiteral("Picture"), ui::MessageIcon::Information);
        return;
    }
    showViewer(entryCaption(session_.recordset()), path);
}

void PictureWindows::openOnDoubleClick(QWidget *picture)
{
    picture->installEventFilter(this);
}

bool PictureWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        shared::guarded(owner_, [this] { openEntryPicture(); });
    // The event goes on to the picture widget as usual; the filter only listens.
    return QObject::eventFilter(watched, event);
}

void PictureWindows::showViewer(const QString &caption, const QString &path)
{
    closeViewer();
    viewer_ = new PicForm(view_, owner_);
    viewer_->CaptureForm = caption;
    viewer_->CapturePic = path;
    viewer_->resize(viewer_->defaultSize(viewer_->screen()->availableGeometry().size()));
    centreOnScreen(viewer_);
    bringUp(viewer_.data());
}

void PictureWindows::showThumbnails()
{
    if (!thumbnails_) {
        thumbnails_ = new frmThumbnail(view_, session_, owner_);
        // Loads only a newly made window; one that still exists is just brought forward.
        thumbnails_->Form_Load();
    }
    bringUp(thumbnails_.data());
}

void PictureWindows::showInfo()
{
    if (!info_)
        info_ = new Infoform(owner_);
    bringUp(info_.data());
    info_->move(owner_->geometry().center() - info_->rect().center());
}

void PictureWindows::showExample(const QString &path)
{
    if (!example_) {
        example_ = new ExampleFrom(owner_);
        // Sized before centring, and both only once, so a further path leaves the window where the
        // user put it.
        example_->adjustSize();
        centreOnScreen(example_);
    }
    example_->Form_Load(path);
}

void PictureWindows::closeViewer()
{
    if (PicForm *closing = viewer_.data()) {
        // Cleared before the close, so that code run by the closing window finds no viewer here to
        // close a second time.
        viewer_.clear();
        closing->close();
    }
}

void PictureWindows::closeAll()
{
    closeViewer();
    for (QWidget *window : std::initializer_list<QWidget *>{thumbnails_, info_, example_}) {
        if (window)
            window->close();
    }
}

} // namespace catalogue
