#include "frmthumbnail.h"

#include "catalogue/search/catalogueview.h"
#include "entrypicture.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlquote.h"
#include "platform/ui/latestpicture.h"
#include "shared/errorboundary.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <cmath>

namespace catalogue {
namespace {

// The layout in twips, as the window was drawn; 15 twips are one pixel.
constexpr double Twips = 15.0;
constexpr double LayoutWidth = 15240, LayoutHeight = 10515;
constexpr int CellLeft[] = {60, 5130, 10200};
constexpr int CellTop[] = {120, 3480, 6840};
constexpr double CellWidth = 4995, CellHeight = 3330;
constexpr double CellsBottom = 6840 + CellHeight;
struct ButtonPlace
{
    const char *name;
    const char *caption;
    int left;
};
constexpr ButtonPlace Buttons[] = {
    {"cmdPrev", "&Prev", 6360}, {"cmdNext", "&Next", 7560}, {"cmdClose", "&Close", 9240}};
constexpr double ButtonWidth = 1215;

// The right-click condition; every value is quoted by the store's quoting routine.
QString searchCondition(const ThumbEntry &entry)
{
    const auto quoted = [](const QString &value) {
        return db::quotedText(value) + QLatin1Char('\'');
    };
    QString condition;
    if (!entry.Airline.isEmpty())
        condition = QStringLiteral("Airline = '") + quoted(entry.Airline);
    if (!entry.Registration.isEmpty())
        condition += (condition.isEmpty() ? QStringLiteral("Registration ='")
                                          : QStringLiteral(" AND Registration ='")) +
                     quoted(entry.Registration);
    if (!entry.Type.isEmpty())
        condition +=
            (condition.isEmpty() ? QStringLiteral("Type ='") : QStringLiteral(" AND Type ='")) +
            quoted(entry.Type);
    return condition;
}

} // namespace

frmThumbnail::frmThumbnail(CatalogueView &view, QWidget *owner)
    : ui::ModelessDialog(owner), view_(view), builder_(new PictureListBuilder(this))
{
    setObjectName(QStringLiteral("frmThumbnail"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Thumbnails"));
    buildWindow();
    connect(builder_, &PictureListBuilder::finished, this, &frmThumbnail::listFinished);
    shared::connectGuarded(cmdNext, &QPushButton::clicked, this, &frmThumbnail::cmdNext_Click);
    shared::connectGuarded(cmdPrev, &QPushButton::clicked, this, &frmThumbnail::cmdPrev_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    resize(int(LayoutWidth / Twips), int(LayoutHeight / Twips));
}

frmThumbnail::~frmThumbnail()
{
    cancelPictures();
}

void frmThumbnail::buildWindow()
{
    for (int cell = 0; cell < Cells; ++cell) {
        QLabel *thumb = imgThumb[std::size_t(cell)] = new QLabel(this);
        thumb->setObjectName(QStringLiteral("imgThumb(%1)").arg(cell));
        thumb->setAccessibleName(QStringLiteral("Thumbnail %1").arg(cell + 1));
        thumb->setScaledContents(true); // stretched, also while a new size is decoded
        thumb->installEventFilter(this);
        auto *loader = pictures_[std::size_t(cell)] = new ui::LatestPicture(this);
        connect(loader, &ui::LatestPicture::ready, this,
                [this, cell](const QImage &picture) { cellReady(cell, picture); });
    }
    std::array<QPushButton *, 3> made{};
    for (std::size_t i = 0; i < made.size(); ++i) {
        made[i] = new QPushButton(QString::fromLatin1(Buttons[i].caption), this);
        made[i]->setObjectName(QString::fromLatin1(Buttons[i].name));
    }
    cmdPrev = made[0];
    cmdNext = made[1];
    cmdClose = made[2];
    setTabOrder(cmdClose, cmdNext);
    setTabOrder(cmdNext, cmdPrev);
    ListProgress = new QProgressBar(this);
    ListProgress->setObjectName(QStringLiteral("ListProgress"));
    ListProgress->setRange(0, 100);
    ListProgress->hide();
}

// Scales the drawn layout to the window; buttons keep at least their natural height and the
// cells give way above them.
void frmThumbnail::placeControls()
{
    const double fx = width() / (LayoutWidth / Twips);
    const int buttonHeight = cmdClose->sizeHint().height();
    const int buttonTop = height() - buttonHeight - 2;
    const double fy = (buttonTop - 2) / (CellsBottom / Twips);
    for (int cell = 0; cell < Cells; ++cell) {
        const int column = cell % 3, row = cell / 3;
        imgThumb[std::size_t(cell)]->setGeometry(int(std::lround(CellLeft[column] / Twips * fx)),
                                                 int(std::lround(CellTop[row] / Twips * fy)),
                                                 int(std::lround(CellWidth / Twips * fx)),
                                                 int(std::lround(CellHeight / Twips * fy)));
    }
    const std::array<QPushButton *, 3> buttons{cmdPrev, cmdNext, cmdClose};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int w =
            std::max(int(std::lround(ButtonWidth / Twips * fx)), buttons[i]->sizeHint().width());
        buttons[i]->setGeometry(int(std::lround(Buttons[i].left / Twips * fx)), buttonTop, w,
                                buttonHeight);
    }
    ListProgress->setGeometry(4, buttonTop, std::min(int(std::lround(300 * fx)), cmdPrev->x() - 8),
                              buttonHeight);
}

// Form_Resize: the window keeps the drawn proportion, its width following its height.
void frmThumbnail::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!isMinimized() && !isMaximized() && !isFullScreen()) {
        const int wanted = int(std::lround(height() * LayoutWidth / LayoutHeight));
        if (std::abs(wanted - width()) > 1) {
            resize(wanted, height());
            return;
        }
    }
    placeControls();
    if (list_ && cellPixels() != requestedSize_)
        requestPage();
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
}

// Before the list is ready the page shows as empty.
void frmThumbnail::ShowThumbPage(qsizetype start)
{
    const qsizetype count = list_ ? qsizetype(list_->size()) : 0;
    for (int cell = 0; cell < Cells; ++cell) {
        QLabel *thumb = imgThumb[std::size_t(cell)];
        const qsizetype k = start + cell;
        thumb->setEnabled(k < count);
        thumb->setToolTip(k < count ? list_->at(std::size_t(k)).Caption() : QString());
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
    return imgThumb[0]->size() * devicePixelRatioF();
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
    const QString condition = searchCondition(list_->at(std::size_t(PageStart + index)));
    view_.selectView(View::EditDetail);
    if (condition.isEmpty())
        return;
    if (db::Recordset *records = view_.currentRecordset())
        records->findFirst(condition);
    view_.activateCatalogue();
}

bool frmThumbnail::eventFilter(QObject *watched, QEvent *event)
{
    const auto cell = std::find(imgThumb.begin(), imgThumb.end(), watched);
    if (cell == imgThumb.end() || !list_)
        return QDialog::eventFilter(watched, event);
    const int index = int(cell - imgThumb.begin());
    if (event->type() == QEvent::MouseButtonDblClick) {
        shared::guarded(this, [&] { imgThumb_DblClick(index); });
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        shared::guarded(this, [&] { imgThumb_MouseDown(index, button); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmThumbnail::closeEvent(QCloseEvent *event)
{
    builder_->cancel();
    cancelPictures();
    ui::ModelessDialog::closeEvent(event);
}

} // namespace catalogue
