#include "frmthumbnail.h"

#include "catalogue/store/cataloguesession.h"
#include "catalogue/windows/catalogueview.h"
#include "entrypicture.h"
#include "platform/db/recordset.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/screenfit.h"
#include "shared/errorboundary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace catalogue {
namespace {

// The window as drawn, in twips (15 to the pixel); its width follows its height.
constexpr double Twips = 15.0;
constexpr double LayoutWidth = 15240, LayoutHeight = 10515;

// The Find fields of an entry: with none of them, a right click only switches the view.
bool hasFindFields(const ThumbEntry &entry)
{
    return !entry.Airline.isEmpty() || !entry.Registration.isEmpty() || !entry.Type.isEmpty();
}

} // namespace

frmThumbnail::frmThumbnail(CatalogueView &view, CatalogueSession &session, QWidget *owner)
    : ui::ModelessDialog(owner), view_(view), session_(session),
      builder_(new PictureListBuilder(this))
{
    setObjectName(QStringLiteral("frmThumbnail"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Thumbnails"));
    buildWindow();
    connect(builder_, &PictureListBuilder::finished, this, &frmThumbnail::listFinished);
    shared::connectGuarded(cmdNext, &QPushButton::clicked, this, &frmThumbnail::cmdNext_Click);
    shared::connectGuarded(cmdPrev, &QPushButton::clicked, this, &frmThumbnail::cmdPrev_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    resize(ui::firstSizeOnScreen(this, QSize(int(LayoutWidth / Twips), int(LayoutHeight / Twips))));
}

frmThumbnail::~frmThumbnail()
{
    cancelPictures();
}

// Each cell is a picture over its entry's registration; the buttons sit in a row of their
// own below the grid, so no window size can lay one over another.
void frmThumbnail::buildWindow()
{
    auto *grid = new QGridLayout;
    for (int cell = 0; cell < Cells; ++cell) {
        QLabel *thumb = imgThumb[std::size_t(cell)] = ui::label(ui::indexed("imgThumb", cell), {});
        thumb->setAccessibleName(QStringLiteral("Thumbnail %1").arg(cell + 1));
        thumb->setAlignment(Qt::AlignCenter);
        // The cell's size comes from the window, never from the picture it shows.
        thumb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        thumb->installEventFilter(this);
        // The frame is always there, so the picture's box stays the same with the focus.
        thumb->setStyleSheet(QStringLiteral("QLabel { border: 2px solid transparent; } "
                                            "QLabel:focus { border-color: palette(highlight); }"));
        QLabel *caption = lblThumb[std::size_t(cell)] =
            ui::label(ui::indexed("lblThumb", cell), {});
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->addWidget(thumb, 1);
        column->addWidget(caption);
        grid->addLayout(column, cell / 3, cell % 3);
        auto *loader = pictures_[std::size_t(cell)] = new ui::LatestPicture(this);
        connect(loader, &ui::LatestPicture::ready, this,
                [this, cell](const QImage &picture) { cellReady(cell, picture); });
    }
    cmdPrev = ui::button(QStringLiteral("cmdPrev"), QStringLiteral("&Prev"));
    cmdNext = ui::button(QStringLiteral("cmdNext"), QStringLiteral("&Next"));
    cmdClose = ui::button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    ListProgress = PictureListBuilder::makeProgressBar();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ListProgress);
    buttons->addStretch();
    for (QPushButton *b : {cmdPrev, cmdNext, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setTabOrder(cmdClose, cmdNext);
    setTabOrder(cmdNext, cmdPrev);
}

// Form_Resize: the window keeps the drawn proportion, its width following its height.
void frmThumbnail::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isMinimized() || isMaximized() || isFullScreen())
        return;
    const int wanted = int(std::lround(height() * LayoutWidth / LayoutHeight));
    if (std::abs(wanted - width()) > 1)
        resize(wanted, height());
}

// The mouse wheel pages like the buttons, as far as they go.
void frmThumbnail::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y();
    QPushButton *step = steps < 0 ? cmdNext : steps > 0 ? cmdPrev : nullptr;
    if (step && step->isEnabled())
        step->click();
    event->accept();
}

void frmThumbnail::Form_Load()
{
    PageStart = 0;
    ShowThumbPage(0);
    builder_->start(ListProgress);
}

void frmThumbnail::listFinished(std::shared_ptr<const PictureList> list)
{
    list_ = std::move(list);
    ShowThumbPage(PageStart);
    if (imgThumb[0]->isEnabled())
        imgThumb[0]->setFocus(); // the keyboard starts on the pictures
}

// Before the list is ready the page shows as empty.
void frmThumbnail::ShowThumbPage(qsizetype start)
{
    const qsizetype count = list_ ? qsizetype(list_->size()) : 0;
    for (int cell = 0; cell < Cells; ++cell) {
        QLabel *thumb = imgThumb[std::size_t(cell)];
        const qsizetype k = start + cell;
        thumb->setEnabled(k < count);
        thumb->setFocusPolicy(k < count ? Qt::StrongFocus : Qt::NoFocus);
        thumb->setToolTip(k < count ? list_->at(std::size_t(k)).Caption() : QString());
        lblThumb[std::size_t(cell)]->setText(k < count ? list_->at(std::size_t(k)).Registration
                                                       : QString());
        if (k >= count)
            thumb->clear();
    }
    const bool lastPage = start + Cells >= count;
    cmdNext->setEnabled(!lastPage);
    cmdPrev->setEnabled(start > 0);
    requestPage();
}

void frmThumbnail::requestPage()
{
    cancelPictures();
    const qsizetype count = list_ ? qsizetype(list_->size()) : 0;
    requestedSize_ = cellPixels();
    waitingCells_ = 0;
    for (int cell = 0; cell < Cells && PageStart + cell < count; ++cell) {
        const QString path = list_->at(std::size_t(PageStart + cell)).PicLoc;
        const QSize size = requestedSize_;
        ++waitingCells_;
        pictures_[std::size_t(cell)]->request(
            [path, size] { return cachedEntryPicture(path, size); });
    }
}

void frmThumbnail::cellReady(int cell, const QImage &picture)
{
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    imgThumb[std::size_t(cell)]->setPixmap(pixmap);
    if (--waitingCells_ == 0)
        prefetchNextPage();
}

// Once a page shows, the next one is decoded into the caches so "&Next" is quick.
void frmThumbnail::prefetchNextPage()
{
    const qsizetype count = qsizetype(list_->size());
    const quint64 page = *page_;
    for (qsizetype k = PageStart + Cells; k < std::min(count, PageStart + 2 * Cells); ++k) {
        const QString path = list_->at(std::size_t(k)).PicLoc;
        QThreadPool::globalInstance()->start(
            [path, size = requestedSize_, page, current = page_] {
                if (page == *current)
                    cachedEntryPicture(path, size);
            },
            -1); // behind any picture asked for on screen
    }
}

void frmThumbnail::cancelPictures()
{
    ++*page_;
    for (ui::LatestPicture *loader : pictures_)
        loader->cancel();
}

QSize frmThumbnail::cellPixels() const
{
    return imgThumb[0]->contentsRect().size() * devicePixelRatioF(); // inside the focus frame
}

void frmThumbnail::cmdNext_Click()
{
    PageStart += Cells;
    ShowThumbPage(PageStart);
}

void frmThumbnail::cmdPrev_Click()
{
    PageStart -= Cells;
    ShowThumbPage(PageStart);
}

void frmThumbnail::imgThumb_DblClick(int index)
{
    const ThumbEntry &entry = list_->at(std::size_t(PageStart + index));
    view_.showPictureViewer(entry.Caption(), entry.PicLoc);
}

void frmThumbnail::imgThumb_MouseDown(int index, Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    const ThumbEntry &entry = list_->at(std::size_t(PageStart + index));
    view_.selectView(View::EditDetail);
    if (!hasFindFields(entry))
        return;
    // By its row: of two entries alike in airline, registration and type, the one clicked.
    // An entry outside the main window's current records is not found; the record stays.
    if (db::Recordset *records = session_.recordset())
        records->moveToBookmark(entry.rowId);
    view_.activateCatalogue();
}

bool frmThumbnail::eventFilter(QObject *watched, QEvent *event)
{
    const auto cell = std::find(imgThumb.begin(), imgThumb.end(), watched);
    if (cell == imgThumb.end() || !list_)
        return QDialog::eventFilter(watched, event);
    const int index = int(cell - imgThumb.begin());
    if (event->type() == QEvent::Resize && index == 0 && cellPixels() != requestedSize_) {
        requestPage(); // decoded again at the cells' new size
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        shared::guarded(this, [&] { imgThumb_DblClick(index); });
        return true;
    }
    if (event->type() == QEvent::KeyPress)
        return thumbKeyPressed(index, static_cast<QKeyEvent *>(event)->key());
    if (event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        shared::guarded(this, [&] { imgThumb_MouseDown(index, button); });
    }
    return QDialog::eventFilter(watched, event);
}

// The arrow keys move through the page's pictures, Enter opens the one chosen as a double
// click does.
bool frmThumbnail::thumbKeyPressed(int index, int key)
{
    int step = 0;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        shared::guarded(this, [&] { imgThumb_DblClick(index); });
        return true;
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -3;
        break;
    case Qt::Key_Down:
        step = 3;
        break;
    default:
        return false;
    }
    const int next = index + step;
    if (next >= 0 && next < Cells && imgThumb[std::size_t(next)]->isEnabled())
        imgThumb[std::size_t(next)]->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmThumbnail::closeEvent(QCloseEvent *event)
{
    builder_->cancel();
    cancelPictures();
    ui::ModelessDialog::closeEvent(event);
}

} // namespace catalogue
