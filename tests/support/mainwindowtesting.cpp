#include "mainwindowtesting.h"

#include "catalogue/mainwindow/form1.h"
#include "catalogue/pictures/entrypicture.h"
#include "catalogue/store/globals.h"
#include "platform/db/dbengine.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/pictureloader.h"
#include "shared/programdirectory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QThreadPool>
#include <cstdlib>

// Climbs the parents, starting with the object itself. A menu is a window to Qt as well, but it is
// passed over so that the window it belongs to is found. Gives null when there is none.
const QWidget *owningWindow(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        const auto *widget = qobject_cast<const QWidget *>(o);
        if (widget && widget->isWindow() && !qobject_cast<const QMenu *>(widget))
            return widget;
    }
    return nullptr;
}

QLineEdit *detailBox(const QWidget &window, int k)
{
    return controlNamed<QLineEdit>(window, qPrintable(ui::indexed("txtFields", k)));
}

// A mouse event sent to a disabled button would simply have no effect, so that case is reported
// and returned as false.
bool click(QAbstractButton *button)
{
    if (!button->isVisible() || !button->isEnabled()) {
        qWarning("%s cannot be clicked: it is %s", qPrintable(button->objectName()),
                 button->isVisible() ? "disabled" : "hidden");
        return false;
    }
    // Near the left edge: a tick box or option reacts on its mark and caption only.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(qMin(8, button->width() / 2), button->height() / 2));
    return true;
}

bool click(const QWidget &window, const char *name)
{
    return click(controlNamed<QAbstractButton>(window, name));
}

namespace {

const QWidget *shownWindow(const QString &name)
{
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == name)
            return window;
    }
    return nullptr;
}

} // namespace

bool act(const QString &step)
{
    const QWidget *window = shownWindow(step.section(QLatin1Char('/'), 0, 0));
    if (!window) {
        qWarning("%s: the window is not on screen", qPrintable(step));
        return false;
    }
    QObject *control =
        controlNamed<QObject>(*window, qPrintable(step.section(QLatin1Char('/'), 1)));
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return click(button);
    if (auto *action = qobject_cast<QAction *>(control)) {
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    auto *widget = qobject_cast<QWidget *>(control);
    if (!widget || !widget->isVisible())
        return false;
    QTest::mouseDClick(widget, Qt::LeftButton);
    return true;
}

// Maps i, which must be 0 to 7, to the option's object name.
QRadioButton *printOption(const QWidget &window, int i)
{
    static const char *const Names[] = {"Option1(0)", "Option1(1)", "Option2(0)", "Option2(1)",
                                        "Option3(0)", "Option3(1)", "Option4",    "Option5"};
    return controlNamed<QRadioButton>(window, Names[i]);
}

// The caption as the user reads it: a tab's Alt key is marked by an ampersand.
QString tabCaption(const QTabBar &tabs, int index)
{
    return tabs.tabText(index).remove(QLatin1Char('&'));
}

QStringList tabCaptions(const QWidget &window)
{
    const auto *tabs = controlNamed<QTabBar>(window, "TabStrip1");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabCaption(*tabs, i);
    return captions;
}

void clickTab(catalogue::Form1 &window, const QString &caption)
{
    // The click goes to a position inside the tab bar, so the window must be on screen and laid
    // out first.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the main window was not shown");
    auto *tabs = controlNamed<QTabBar>(window, "TabStrip1");
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabCaption(*tabs, i) == caption) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            return;
        }
    }
    qFatal("no tab %s", qPrintable(caption));
}

// True at once when nothing is pending, also for a window without loaders. The list is taken once,
// so a loader created during the wait is not included.
bool waitForPictures(const QObject &window, int timeoutMs)
{
    const auto loaders = window.findChildren<ui::LatestPicture *>();
    return QTest::qWaitFor(
        [&] {
            return std::none_of(loaders.begin(), loaders.end(),
                                [](auto *l) { return l->isPending(); });
        },
        timeoutMs);
}

bool finishBackgroundWork(int timeoutMs)
{
    const bool finished = QThreadPool::globalInstance()->waitForDone(timeoutMs);
    QCoreApplication::sendPostedEvents(); // results come back as queued calls
    return finished;
}

QImage shownPicture(const QLabel *label)
{
    // One fixed format, so that pictures from different sources can be compared pixel by pixel.
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage placeholderPicture(const QSize &size)
{
    // Read here directly: the program's loaders warn when used on this thread.
    return QImage(shared::ProgramDirectory::resourceFilePath(catalogue::PlaceholderFileName))
        .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

bool showsPlaceholder(const QLabel *label)
{
    const QImage shown = shownPicture(label);
    if (shown.isNull())
        return false;
    const QImage placeholder = placeholderPicture(shown.size());
    qint64 difference = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = placeholder.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    }
    // The mean difference per colour channel, on a scale of 0 to 255. A 100x50 picture has 15000
    // channel values: a total of 45000 gives 3 and passes, 60000 gives 4 and does not. The
    // allowance absorbs small differences from scaling.
    const double perColour = double(difference) / (3.0 * shown.width() * shown.height());
    return perColour < 4;
}

QString addPortraitPicture(const TestCatalogue &catalogue, const QString &fileName)
{
    const QString path = QDir(catalogue.directory()).filePath(fileName);
    QImage portrait(PortraitSize, QImage::Format_RGB32);
    portrait.fill(Qt::blue);
    // Only the upper half is painted; the lower stays blue. The painter is a temporary that ends
    // with this statement, so the image is finished before it is saved.
    QPainter(&portrait).fillRect(0, 0, PortraitSize.width(), PortraitSize.height() / 2, Qt::red);
    if (!portrait.save(path, "PNG"))
        qFatal("the portrait could not be written");
    return path;
}

// Finds the rectangles around the red and the blue pixels in the drawn label and checks their
// size, position and order. Returns the first fault as text, or an empty text when the portrait is
// fitted, centred and upright.
QString portraitFault(QLabel *label)
{
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = drawn.devicePixelRatio();
    // The grabbed image is in device pixels, so the label's own rectangle is scaled to match: at a
    // ratio of 2, contents of 100x80 become 200x160.
    const QRect box(label->contentsRect().topLeft() * ratio, label->contentsRect().size() * ratio);
    QRect red, blue;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb pixel = drawn.pixel(x, y);
            // A pixel blended where the halves meet, such as 128,0,128, counts for neither colour,
            // and a white one is strong in both and is left out too.
            const bool strongRed = qRed(pixel) > 180, strongBlue = qBlue(pixel) > 180;
            const bool weakGreen = qGreen(pixel) < 80;
            if (strongRed && !strongBlue && weakGreen)
                red |= QRect(x, y, 1, 1);
            else if (strongBlue && !strongRed && weakGreen)
                blue |= QRect(x, y, 1, 1);
        }
    }
    const QRect picture = red | blue;
    const QSize fitted = PortraitSize.scaled(box.size(), Qt::KeepAspectRatio);
    // Two pixels of tolerance for rounding and for the blended seam.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1x%2 at %3,%4")
            .arg(r.width())
            .arg(r.height())
            .arg(r.x())
            .arg(r.y());
    };
    if (red.isNull() || blue.isNull())
        return QStringLiteral("no red and blue halves drawn");
    if (!near(picture.width(), fitted.width()) || !near(picture.height(), fitted.height()))
        return QStringLiteral("drawn %1, fitted %2x%3 in %4")
            .arg(text(picture))
            .arg(fitted.width())
            .arg(fitted.height())
            .arg(text(box));
    // Opposite margins must be equal. In a box from 0 to 299, a picture from 75 to 224 leaves 75
    // on either side.
    if (!near(picture.left() - box.left(), box.right() - picture.right()) ||
        !near(picture.top() - box.top(), box.bottom() - picture.bottom()))
        return QStringLiteral("drawn %1, not centred in %2").arg(text(picture), text(box));
    // Red below blue would mean the portrait was drawn upside down.
    if (!near(red.height(), blue.height()) || red.top() > blue.top())
        return QStringLiteral("red %1 over blue %2").arg(text(red), text(blue));
    return {};
}

QString addPictureFile(const TestCatalogue &catalogue, const QString &fileName)
{
    const QDir directory(catalogue.directory());
    const QString path = directory.filePath(fileName);
    // QFile::copy does not overwrite, so an existing file of that name keeps its content.
    QFile::copy(directory.filePath(QStringLiteral("no.jpg")), path);
    return path;
}

MainWindowFixture::MainWindowFixture(CatalogueRecipe recipe) : catalogue_(std::move(recipe))
{
    // Clears what an earlier test left in the globals before the new catalogue is put in place.
    catalogue::globals().reset();
    useAsProgramDirectory(catalogue_);
    // A window would freeze while it decodes; the warning alone would pass unseen.
    QTest::failOnWarning(ui::UserInterfaceDecodeWarning);
}

MainWindowFixture::~MainWindowFixture()
{
    discard();
}

// Builds the window and loads it but leaves it hidden; the result is that of Form_Load. openShown
// adds showing it, for tests that need it on screen.
bool MainWindowFixture::open()
{
    window_ = std::make_unique<catalogue::Form1>(clock_);
    return window_->Form_Load();
}

bool MainWindowFixture::openShown()
{
    if (!open())
        return false;
    window_->show();
    return QTest::qWaitForWindowExposed(window_.get());
}

// Also run by the destructor; a second call finds no window left to destroy. The window goes
// first, so that it cannot start new work while the pool is being emptied.
void MainWindowFixture::discard()
{
    window_.reset();
    // Work a closed window left behind ends first, as it does before the program ends:
    // closing a connection under a reader on another thread is not safe.
    QThreadPool::globalInstance()->waitForDone();
    db::DbEngine::instance().closeAll();
}
