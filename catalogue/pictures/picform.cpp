#include "picform.h"

#include "catalogue/windows/catalogueview.h"
#include "entrypicture.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/picturecache.h"
#include "platform/ui/pictureloader.h"
#include "shared/errorboundary.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <array>
#include <cmath>

namespace catalogue {
namespace {

// The natural size travels with the decoded picture from the worker; absent for the
// placeholder, which gets no size message.
const QString NaturalWidthKey = QStringLiteral("Skyfolio natural width");
const QString NaturalHeightKey = QStringLiteral("Skyfolio natural height");

const QString BiggerText = QStringLiteral("The Image is bigger than 950*634. Image is Shrinked to "
                                          "fit the box. (Image quality is less !!!)");
const QString SmallerText = QStringLiteral("The Image is smaller than 950*634. Image is Stretched "
                                           "to fit the box. (Image quality is less !!!)");

// Room the window manager's frame and title bar take around the window.
constexpr QSize FrameAllowance{20, 40};

// Screen pixels per picture pixel that zooming steps through; 1 shows the picture's own pixels.
constexpr std::array<double, 11> ZoomSteps{0.125, 1.0 / 6, 0.25, 1.0 / 3, 0.5, 2.0 / 3,
                                           1.0,   1.5,     2.0,  3.0,     4.0};
// A zoomed picture is decoded and held at the size it shows at; beyond this many pixels
// zooming in stops, so a large photograph cannot take the memory.
constexpr qint64 MaxZoomedPixels = 32'000'000;

QPushButton *button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

QAction *viewAction(QMenu *menu, const QString &name, const QString &caption,
                    const QList<QKeySequence> &keys)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcuts(keys);
    return action;
}

// Runs on a worker: the picture fitted in the box, or the placeholder when the file is
// gone or cannot be shown.
QImage decodeForBox(const QString &stored, const QSize &size)
{
    const QString path = pictureFilePath(stored);
    QImage picture = ui::PictureCache::instance().load(path, size);
    if (picture.isNull())
        return cachedEntryPicture(QString(), size);
    const QSize natural = ui::pictureSize(path);
    picture.setText(NaturalWidthKey, QString::number(natural.width()));
    picture.setText(NaturalHeightKey, QString::number(natural.height()));
    return picture;
}

// The picture's place: as large as the box pictures were drawn in unless the window is made
// smaller.
class PictureView : public QScrollArea
{
public:
    QSize sizeHint() const override { return PicForm::PictureBox + QSize(2, 2); }
};

} // namespace

PicForm::PicForm(CatalogueView &view, QWidget *owner)
    : ui::ModelessDialog(owner), view_(view), builder_(new PictureListBuilder(this)),
      picture_(new ui::LatestPicture(this))
{
    setObjectName(QStringLiteral("PicForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    connect(picture_, &ui::LatestPicture::ready, this, &PicForm::showPicture);
    connect(builder_, &PictureListBuilder::finished, this, &PicForm::listFinished);
    shared::connectGuarded(cmdNext, &QPushButton::clicked, this, &PicForm::cmdNext_Click);
    shared::connectGuarded(Prev, &QPushButton::clicked, this, &PicForm::Prev_Click);
    shared::connectGuarded(ShowLP, &QAction::triggered, this, &PicForm::ShowLP_Click);
    connect(Closebutton, &QPushButton::clicked, this, &QWidget::close);
    connect(ZoomIn, &QAction::triggered, this, [this] { stepZoom(1); });
    connect(ZoomOut, &QAction::triggered, this, [this] { stepZoom(-1); });
    connect(FitToWindow, &QAction::triggered, this, [this] { setZoom(0); });
    connect(ActualSize, &QAction::triggered, this, [this] { setZoom(1); });
    connect(FullScreen, &QAction::triggered, this, &PicForm::toggleFullScreen);
    Image2->installEventFilter(this);
    PictureArea->viewport()->installEventFilter(this);
    addStepKeys();
}

// Right and Page Down step on, Left and Page Up back, as the buttons do; a step by key shows
// the buttons first, as "Show only Linked Picture" does.
void PicForm::addStepKeys()
{
    const std::pair<QKeySequence, QPushButton *> keys[] = {
        {QKeySequence(Qt::Key_Right), cmdNext},
        {QKeySequence(Qt::Key_PageDown), cmdNext},
        {QKeySequence(Qt::Key_Left), Prev},
        {QKeySequence(Qt::Key_PageUp), Prev}};
    for (const auto &[key, button] : keys) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, button, [this, button = button] {
            ShowLP_Click();
            if (button->isEnabled())
                button->click();
        });
    }
}

void PicForm::buildWindow()
{
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(dark);
    setAutoFillBackground(true);

    auto *menuBar = new QMenuBar(this);
    Tools = menuBar->addMenu(QStringLiteral("&Tools"));
    ShowLP = Tools->addAction(QStringLiteral("Show only Linked Picture"));
    ShowLP->setObjectName(QStringLiteral("ShowLP"));
    ViewMenu = menuBar->addMenu(QStringLiteral("&View"));
    buildViewMenu(ViewMenu);

    Label1 = new QLabel(QStringLiteral("Label1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setPalette(QPalette());
    Label1->setAutoFillBackground(true);
    QSizePolicy keepPlace(QSizePolicy::Fixed, QSizePolicy::Fixed);
    keepPlace.setRetainSizeWhenHidden(true); // the picture box does not jump
    Label1->setSizePolicy(keepPlace);

    Image2 = new QLabel;
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAccessibleName(QStringLiteral("Picture"));
    Image2->setContentsMargins(1, 1, 1, 1);
    Image2->setAlignment(Qt::AlignCenter);
    // Its size comes from the window or the zoom, never from the picture it holds.
    Image2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    PictureArea = new PictureView;
    PictureArea->setObjectName(QStringLiteral("PictureArea"));
    PictureArea->setAccessibleName(QStringLiteral("Picture view"));
    PictureArea->setFrameShape(QFrame::NoFrame);
    PictureArea->setAlignment(Qt::AlignCenter);
    PictureArea->viewport()->setBackgroundRole(QPalette::Window);
    PictureArea->setWidgetResizable(true);
    PictureArea->setWidget(Image2);
    PictureArea->setMinimumSize(SmallestPictureBox + QSize(2, 2));

    Prev = button(QStringLiteral("Prev"), QStringLiteral("Prev"));
    Closebutton = button(QStringLiteral("Closebutton"), QStringLiteral("&Close this Screen"));
    cmdNext = button(QStringLiteral("cmdNext"), QStringLiteral("Next"));
    ListProgress = PictureListBuilder::makeProgressBar();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Prev);
    buttons->addWidget(Closebutton);
    buttons->addWidget(cmdNext);
    buttons->addStretch();
    buttons->addWidget(ListProgress);

    auto *column = new QVBoxLayout(this);
    column->setMenuBar(menuBar);
    column->setContentsMargins(15, 0, 15, 6);
    column->addWidget(Label1, 0, Qt::AlignHCenter);
    column->addWidget(PictureArea, 1);
    column->addLayout(buttons);
    setTabOrder(Closebutton, Prev);
    setTabOrder(Prev, cmdNext);
    Closebutton->setFocus();
}

// The keys work without the menu: the actions belong to the window too.
void PicForm::buildViewMenu(QMenu *menu)
{
    ZoomIn = viewAction(menu, QStringLiteral("ZoomIn"), QStringLiteral("Zoom &In"),
                        {Qt::Key_Plus, Qt::Key_Equal, QKeySequence::ZoomIn});
    ZoomOut = viewAction(menu, QStringLiteral("ZoomOut"), QStringLiteral("Zoom &Out"),
                         {Qt::Key_Minus, QKeySequence::ZoomOut});
    FitToWindow = viewAction(menu, QStringLiteral("FitToWindow"), QStringLiteral("&Fit to Window"),
                             {Qt::Key_0, Qt::CTRL | Qt::Key_0, Qt::Key_Asterisk});
    ActualSize = viewAction(menu, QStringLiteral("ActualSize"),
                            QStringLiteral("&Actual Size (1:1)"), {Qt::Key_1});
    menu->addSeparator();
    FullScreen = viewAction(menu, QStringLiteral("FullScreen"), QStringLiteral("F&ull Screen"),
                            {Qt::Key_F11});
    addActions(menu->actions());
}

QSize PicForm::defaultSize(const QSize &available) const
{
    return sizeHint().boundedTo(available - FrameAllowance).expandedTo(minimumSizeHint());
}

void PicForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_)
        Form_Load();
}

// The picture shows at once; the list is built on a worker and the step buttons wait for it.
void PicForm::Form_Load()
{
    loaded_ = true;
    cmdNext->hide();
    Prev->hide();
    setWindowTitle(CaptureForm);
    loadPicture(CapturePic);
    mainPath_ = view_.currentPicturePath();
    updateStepButtons();
    builder_->start(ListProgress);
}

void PicForm::listFinished(std::shared_ptr<const PictureList> list)
{
    list_ = std::move(list);
    PicIndex = FindPictureIndex(mainPath_);
    updateStepButtons();
}

qsizetype PicForm::FindPictureIndex(const QString &path) const
{
    const auto found = std::find_if(list_->begin(), list_->end(),
                                    [&](const ThumbEntry &entry) { return entry.PicLoc == path; });
    return found == list_->end() ? 0 : found - list_->begin();
}

void PicForm::updateStepButtons()
{
    const qsizetype count = list_ ? qsizetype(list_->size()) : 0;
    Prev->setEnabled(list_ && PicIndex != 0);
    cmdNext->setEnabled(PicIndex + 1 < count);
}

void PicForm::cmdNext_Click()
{
    ++PicIndex;
    showListed();
}

void PicForm::Prev_Click()
{
    if (PicIndex != 0)
        --PicIndex;
    showListed();
}

void PicForm::showListed()
{
    updateStepButtons();
    const ThumbEntry &entry = list_->at(std::size_t(PicIndex));
    loadPicture(entry.PicLoc);
    setWindowTitle(entry.Caption());
}

void PicForm::ShowLP_Click()
{
    Prev->show();
    cmdNext->show();
}

// Each picture opens fitted to the window, decoded for the size it shows at.
void PicForm::loadPicture(const QString &path)
{
    setZoom(0);
    shownPath_ = path;
    const QSize size = fitBox();
    picture_->request([path, size] { return decodeForBox(path, size); });
}

void PicForm::showPicture(const QImage &picture)
{
    decoded_ = picture;
    const QString width = picture.text(NaturalWidthKey);
    natural_ = QSize(width.toInt(), picture.text(NaturalHeightKey).toInt());
    if (natural_.isEmpty())
        natural_ = picture.size();
    showDecoded();
    setSizeMessage(width.isEmpty() ? PictureBox.width() : width.toInt());
}

// The decoded picture scaled to the room it has, or to the zoom with the view scrolled.
void PicForm::showDecoded()
{
    if (decoded_.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize box = zoom_ > 0 ? (QSizeF(natural_) * zoom_).toSize().expandedTo({1, 1}) : fitBox();
    const QImage shown = ui::fittedPicture(decoded_, box);
    QPixmap pixmap = QPixmap::fromImage(shown);
    pixmap.setDevicePixelRatio(ratio); // sharp on dense screens
    Image2->setPixmap(pixmap);
    if (zoom_ > 0)
        Image2->resize(int(std::ceil(shown.width() / ratio)) + 2,
                       int(std::ceil(shown.height() / ratio)) + 2);
    decodeSharperFor(shown.size());
}

// The picture is decoded no larger than it first shows; shown larger (a larger window, a
// zoom), its own pixels up to that size are decoded on a worker and replace it when ready.
void PicForm::decodeSharperFor(const QSize &shown)
{
    const QSize wanted = shown.boundedTo(natural_);
    // Decoding for a box may give a pixel less than asked; that is no reason to decode again.
    const QSize decoded = decoded_.size() + QSize(2, 2);
    if (picture_->isPending() ||
        (decoded.width() >= wanted.width() && decoded.height() >= wanted.height()))
        return;
    const QString path = shownPath_;
    picture_->request([path, wanted] { return decodeForBox(path, wanted); });
}

// The room for a fitted picture in screen pixels: the view without scroll bars, inside
// Image2's margins.
QSize PicForm::fitBox() const
{
    const QSize room = PictureArea->maximumViewportSize() - QSize(2, 2);
    return (room.isEmpty() ? PictureBox : room) * devicePixelRatioF();
}

double PicForm::fitScale() const
{
    return double(natural_.scaled(fitBox(), Qt::KeepAspectRatio).width()) / natural_.width();
}

// One step larger or smaller than the picture shows now, as far as the steps go; a step that
// would barely change the size is passed over.
void PicForm::stepZoom(int direction)
{
    if (decoded_.isNull())
        return;
    const double current = zoom_ > 0 ? zoom_ : fitScale();
    if (direction > 0) {
        const auto larger = std::find_if(ZoomSteps.begin(), ZoomSteps.end(),
                                         [&](double step) { return step > current * 1.1; });
        if (larger != ZoomSteps.end())
            setZoom(*larger);
    } else {
        const auto smaller = std::find_if(ZoomSteps.rbegin(), ZoomSteps.rend(),
                                          [&](double step) { return step < current / 1.1; });
        if (smaller != ZoomSteps.rend())
            setZoom(*smaller);
    }
}

// 0 fits the picture to the window. The point in the middle of the view stays there.
void PicForm::setZoom(double zoom)
{
    const qint64 pixels = qint64(natural_.width()) * natural_.height();
    if (zoom > 0 && double(pixels) * zoom * zoom > double(MaxZoomedPixels))
        return;
    QScrollBar *across = PictureArea->horizontalScrollBar();
    QScrollBar *down = PictureArea->verticalScrollBar();
    const QWidget *view = PictureArea->viewport();
    const double middleX = (across->value() + view->width() / 2.0) / std::max(1, Image2->width());
    const double middleY = (down->value() + view->height() / 2.0) / std::max(1, Image2->height());
    zoom_ = zoom;
    PictureArea->setWidgetResizable(zoom == 0);
    showDecoded();
    across->setValue(int(middleX * Image2->width() - view->width() / 2.0));
    down->setValue(int(middleY * Image2->height() - view->height() / 2.0));
}

void PicForm::toggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void PicForm::reject()
{
    if (isFullScreen())
        toggleFullScreen();
    else
        ui::ModelessDialog::reject();
}

// While zoomed, the picture is moved about with the mouse held down on it.
bool PicForm::dragPicture(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (zoom_ == 0 || mouse->button() != Qt::LeftButton)
            return false;
        dragFrom_ = mouse->globalPosition();
        Image2->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove: {
        if (!dragFrom_ || !mouse->buttons().testFlag(Qt::LeftButton))
            return false;
        const QPoint moved = (mouse->globalPosition() - *dragFrom_).toPoint();
        dragFrom_ = mouse->globalPosition();
        QScrollBar *across = PictureArea->horizontalScrollBar();
        QScrollBar *down = PictureArea->verticalScrollBar();
        across->setValue(across->value() - moved.x());
        down->setValue(down->value() - moved.y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dragFrom_)
            return false;
        dragFrom_.reset();
        Image2->unsetCursor();
        return true;
    default:
        return false;
    }
}

// Ctrl and the wheel zoom; the wheel alone scrolls.
bool PicForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image2 && event->type() == QEvent::Resize && zoom_ == 0)
        showDecoded();
    if (watched == Image2 && dragPicture(event))
        return true;
    if (watched == PictureArea->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            if (const int delta = wheel->angleDelta().y())
                stepZoom(delta > 0 ? 1 : -1);
            return true;
        }
    }
    return ui::ModelessDialog::eventFilter(watched, event);
}

void PicForm::setSizeMessage(int naturalWidth)
{
    if (naturalWidth == PictureBox.width()) {
        Label1->hide();
        return;
    }
    Label1->setText(naturalWidth > PictureBox.width() ? BiggerText : SmallerText);
    Label1->adjustSize();
    Label1->show();
}

void PicForm::closeEvent(QCloseEvent *event)
{
    builder_->cancel();
    picture_->cancel();
    ui::ModelessDialog::closeEvent(event);
}

} // namespace catalogue
