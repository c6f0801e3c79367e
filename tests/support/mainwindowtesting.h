#pragma once

#include "tests/support/testcatalogue.h"
#include "tests/support/uitesting.h"

#include <QSize>
#include <QStringList>
#include <memory>

namespace catalogue {
class Form1;
} // namespace catalogue

class QAbstractButton;
class QImage;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;
class QObject;
class QWidget;

// The window an object belongs to: its nearest window, with pop-up menus counting as part of
// the window that opened them.
const QWidget *owningWindow(const QObject *object);

// The object of that name that belongs to the window: a control, a menu, an action, a timer,
// the data control. The run stops when there is none, so a renamed control cannot pass as
// absent.
template <typename T> T *controlNamed(const QWidget &window, const char *name)
{
    for (T *found : window.findChildren<T *>(QString::fromUtf8(name))) {
        if (owningWindow(found) == &window)
            return found;
    }
    qFatal("no control %s in %s", name, qPrintable(window.objectName()));
}

// Detail box k, 0 to 9 except the several-line Info box 6.
QLineEdit *detailBox(const QWidget &window, int k);

// Clicks the button as a user can; false, with the reason logged, when it is hidden or
// disabled.
[[nodiscard]] bool click(QAbstractButton *button);
[[nodiscard]] bool click(const QWidget &window, const char *name);
// A step is "window/control", the window shown and named so: a button is clicked, a pop-up
// menu's entry picked, and anything else (a picture) double-clicked. False, with the reason
// logged, when it cannot be done.
[[nodiscard]] bool act(const QString &step);

// Layout option i of the print panel, in the order the panel lists them.
QRadioButton *printOption(const QWidget &window, int i);

// The captions of the tab strip, left to right.
QString tabCaption(const QTabBar &tabs, int index);
QStringList tabCaptions(const QWidget &window);

// Shows the main window and clicks the tab with this caption, as a user does.
void clickTab(catalogue::Form1 &window, const QString &caption);

// Waits until every picture the window asked for has been decoded and shown; false when
// that takes longer than the time limit.
bool waitForPictures(const QObject &window, int timeoutMs = 10000);

// Waits until the work the windows handed to the thread pool has ended and delivers what it
// sent back, so a test can then see that nothing else arrives; false when that takes longer
// than the time limit.
bool finishBackgroundWork(int timeoutMs = 20000);

// What a picture label shows, in one pixel format for comparing.
QImage shownPicture(const QLabel *label);

// The placeholder "no.jpg" of the program directory fitted inside this size, as the windows
// show it.
QImage placeholderPicture(const QSize &size);

// True when the label shows the placeholder at the size it shows at: within a few
// colour steps on average, as decoding at a size and scaling afterwards differ a little.
bool showsPlaceholder(const QLabel *label);

inline constexpr QSize PortraitSize{200, 400};

// A PortraitSize picture file in the catalogue's directory, by its full path: its top
// half red, its bottom half blue, so its shape and place can be read from the screen.
QString addPortraitPicture(const TestCatalogue &catalogue, const QString &fileName);

// What is wrong with how the label draws that portrait; empty when it is drawn with its
// proportions kept, halves equal, as large as fits and centred in the label, all within two
// pixels.
QString portraitFault(QLabel *label);

// A picture file in the catalogue's directory (a copy of the placeholder), by its full path.
QString addPictureFile(const TestCatalogue &catalogue, const QString &fileName);

// A catalogue in a program directory of its own, the main window on it and instant pauses:
// the set-up every main-window suite shares. From its making to the end of the test, a
// picture decoded on the user-interface thread fails the test.
class MainWindowFixture
{
public:
    explicit MainWindowFixture(CatalogueRecipe recipe = {});
    ~MainWindowFixture();

    TestCatalogue &catalogue() { return catalogue_; }
    const TestCatalogue &catalogue() const { return catalogue_; }
    const InstantClock &clock() const { return clock_; }
    // Loads the main window as the program does; false when loading fails.
    [[nodiscard]] bool open();
    // Loads and shows it; false when either fails.
    [[nodiscard]] bool openShown();
    catalogue::Form1 &window() { return *window_; }
    bool isOpen() const { return window_ != nullptr; }
    // Deletes the window and closes every connection, as when the program has ended.
    void discard();

private:
    InstantClock clock_;
    TestCatalogue catalogue_;
    std::unique_ptr<catalogue::Form1> window_;
};
