#include "picform.h"

#include "catalogue/search/catalogueview.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace catalogue {
namespace {

// The natural width travels with the decoded picture from the worker; absent for the
// placeholder, which gets no size message.
const QString NaturalWidthKey = QStringLiteral("Skyfolio natural width");

const QString BiggerText = QStringLiteral("The Image is bigger than 950*634. Image is Shrinked to "
                                          "fit the box. (Image quality is less !!!)");
const QString SmallerText = QStringLiteral("The Image is smaller than 950*634. Image is Stretched "
                                           "to fit the box. (Image quality is less !!!)");

QPushButton *button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

// Runs on a worker: the picture fitted in the box, or the placeholder when the file is
// gone or cannot be shown.
QImage decodeForBox(const QString &stored, const QSize &size)
{
    const QString path = pictureFilePath(stored);
    QImage picture = ui::PictureCache::instance().load(path, size);
    if (picture.isNull())
        return cachedEntryPicture(QString(), size);
    picture.setText(NaturalWidthKey, QString::number(ui::pictureSize(path).width()));
    return picture;
}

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
    Image2->setFixedSize(PictureBox + QSize(2, 2));
    Image2->setContentsMargins(1, 1, 1, 1);
    Image2->setAlignment(Qt::AlignCenter);

    Prev = button(QStringLiteral("Prev"), QStringLiteral("Prev"));
    Closebutton = button(QStringLiteral("Closebutton"), QStringLiteral("&Close this Screen"));
    cmdNext = button(QStringLiteral("cmdNext"), QStringLiteral("Next"));
    ListProgress = new QProgressBar;
    ListProgress->setObjectName(QStringLiteral("ListProgress"));
    ListProgress->setRange(0, 100);
    ListProgress->setMaximumWidth(200);
    ListProgress->hide();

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
    column->addWidget(Image2, 0, Qt::AlignHCenter);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(Closebutton, Prev);
    setTabOrder(Prev, cmdNext);
    Closebutton->setFocus();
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

void PicForm::loadPicture(const QString &path)
{
    const QSize size = PictureBox * devicePixelRatioF(); // sharp on dense screens
    picture_->request([path, size] { return decodeForBox(path, size); });
}

void PicForm::showPicture(const QImage &picture)
{
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    Image2->setPixmap(pixmap);
    const QString width = picture.text(NaturalWidthKey);
    setSizeMessage(width.isEmpty() ? PictureBox.width() : width.toInt());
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
