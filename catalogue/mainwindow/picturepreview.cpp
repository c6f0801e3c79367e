#include "picturepreview.h"

#include "catalogue/pictures/entrypicture.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/namedwidgets.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {
namespace {

const QString LargerPictureCaption = QStringLiteral("Double Click for Larger IMAGE");
const QString PictureOfflineCaption = QStringLiteral("picture offline");

} // namespace

using ui::button;
using ui::label;

PicturePreview::PicturePreview(const CatalogueSession &session, db::DataControl &records,
                               QLineEdit &path, QLineEdit &mark, QWidget *parent)
    : QWidget(parent), source_(records), path_(path), mark_(mark),
      imgPicture(label(QStringLiteral("imgPicture"), QString())),
      Label3(label(QStringLiteral("Label3"), LargerPictureCaption)),
      Browse(button(QStringLiteral("Browse"), QStringLiteral("&Browse......"))),
      ClearL(button(QStringLiteral("ClearL"), QStringLiteral("Clear Location..."))),
      previewPicture_(new ui::LatestPicture(this))
{
    previewPicture_->setObjectName(QStringLiteral("previewPicture"));
    imgPicture->setMinimumSize(160, 120); // grows with the panel, shrinks on small screens
    imgPicture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setFrameShape(QFrame::StyledPanel);
    imgPicture->setAccessibleName(QStringLiteral("Picture of the entry"));
    imgPicture->installEventFilter(this);
    Label3->setAlignment(Qt::AlignCenter);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(imgPicture, 1);
    column->addWidget(Label3);

    using shared::connectGuarded;
    connectGuarded(Browse, &QPushButton::clicked, this, &PicturePreview::Browse_Click);
    connectGuarded(ClearL, &QPushButton::clicked, this, &PicturePreview::ClearL_Click);
    connectGuarded(&session, &CatalogueSession::currentEntryChanged, this,
                   [this] { applyPictureRule(true); });
    connect(previewPicture_, &ui::LatestPicture::ready, this, [this](const QImage &picture) {
        QPixmap pixmap = QPixmap::fromImage(picture);
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        imgPicture->setPixmap(pixmap);
    });
}

void PicturePreview::setBrowseEnabled(bool enabled)
{
    Browse->setEnabled(enabled);
}

void PicturePreview::setLinkingEnabled(bool enabled)
{
    Browse->setEnabled(enabled);
    ClearL->setEnabled(enabled);
}

void PicturePreview::showLinkedPicture()
{
    showPreview(path_.text());
}

void PicturePreview::cancel()
{
    previewPicture_->cancel();
}

void PicturePreview::applyPictureRule(bool pathChanged)
{
    const QString path = path_.text();
    if (!source_.isUpdatable()) {
        // A file that cannot be written is shown as it is: no mark is corrected behind the
        // user's back, since no correction could ever be stored.
        if (pathChanged)
            showPreview(isPictureLink(path) ? path : QString());
        return;
    }
    const PictureState state = pictureState(path);
    if (!pathChanged) {
        if (state == PictureState::Missing || state == PictureState::NoLink)
            mark_.clear();
        return;
    }
    showPreview(state == PictureState::NoLink ? QString() : path);
    if (state == PictureState::NoLink)
        path_.clear();
    mark_.setText(pictureMark(state, storedPicMark()));
}

// The mark as the table holds it; the box may have been cleared while the entry's boxes
// were filled, before its picture path was.
QString PicturePreview::storedPicMark() const
{
    const db::Recordset *entries = source_.recordset();
    return entries && entries->hasCurrentRow() ? entries->value(column::Pic).toString() : QString();
}

// Decoding runs on the thread pool and only the latest request is shown, so stepping
// through many entries, or an enormous picture, never holds up the window.
void PicturePreview::showPreview(const QString &path)
{
    currentPreviewPath_ = path;
    previewShown_ = true;
    Label3->setText(entryPictureOffline(path) ? PictureOfflineCaption : LargerPictureCaption);
    const QSize size =
        imgPicture->contentsRect().size() * devicePixelRatioF(); // sharp on dense screens
    previewPicture_->request([path, size] { return entryPicture(path, size); });
}

// The picture box changes size with the panel and with the frames shown beside it; the
// preview is decoded again to fit it.
bool PicturePreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgPicture && event->type() == QEvent::Resize && previewShown_)
        showPreview(currentPreviewPath_);
    return QWidget::eventFilter(watched, event);
}

void PicturePreview::Browse_Click()
{
    static const QString Filter = QStringLiteral(
        "Jpeg files (*.jpg;*.jpeg)|*.jpg;*.jpeg|Gif files (*.gif)|*.gif|Bitmap files (*.bmp)|*.bmp|"
        "All picture files (*.jpg;*.jpeg;*.gif;*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|");
    db::Recordset *rs = source_.recordset();
    const bool adding = rs && rs->editMode() == db::Recordset::EditMode::AddNew;
    if (!rs || (!adding && !rs->hasCurrentRow())) {
        shared::showMessage(this, QStringLiteral("There is no entry to link a picture to."),
                            shared::ProgramTitle, ui::MessageIcon::Information);
        return;
    }
    const QString chosen = ui::FileDialogs::openFile(this, Filter);
    if (chosen.isEmpty())
        return; // cancelled: the link stays as it was
    const QString before = path_.text();
    path_.setText(QDir::toNativeSeparators(chosen));
    try {
        source_.updateRecord();
        rs->setBookmark(rs->lastModified());
    } catch (const db::DbError &) {
        path_.setText(before); // the box must not claim a link that was not stored
        throw;
    }
}

void PicturePreview::ClearL_Click()
{
    if (!path_.text().isEmpty())
        path_.clear();
}

} // namespace catalogue
