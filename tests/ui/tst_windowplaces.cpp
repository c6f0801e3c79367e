// Windows come back where they were left, with their size where it may change, on a screen.
#include "platform/ui/windowplaces.h"

#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Checks that a window's place survives from one window object to the next through a settings
// file. A window is handed to remember() before it is shown, is moved or changes state, and is
// closed; a second window of the same class, treated the same way, must then appear as the first
// was left. The geometry rules behind this are tested apart, on made-up screens, through
// placeOnScreens(). The file is chosen for the whole process with useFile(), so init() and
// cleanup() set and clear it around every test.
class Resizable : public QMainWindow
{
    Q_OBJECT
};

// Its minimum and maximum size are equal, so only the position may be taken from a saved place.
// Q_OBJECT gives the class its own meta-object name, and the settings keys end in such class
// names.
class FixedSize : public QDialog
{
    Q_OBJECT
public:
    FixedSize() { setFixedSize(300, 200); }
};

class WindowPlacesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so no place saved by one can reach another.
    void init()
    {
        file_ = std::make_unique<QTemporaryDir>();
        ui::WindowPlaces::useFile(file_->filePath(QStringLiteral("windows.ini")));
    }

    void cleanup() { ui::WindowPlaces::useFile({}); }

    void placeOnScreens_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("placed");
        // Two screens side by side, the left one primary with a panel at its top.
        const QMargins none;
        // Left, top, right, bottom: the frame lies outside the saved rectangle, which covers only
        // the window's inside.
        const QMargins titleBar(2, 24, 2, 2);
        QTest::newRow("inside stays")
            << QRect(100, 100, 400, 300) << none << QRect(100, 100, 400, 300);
        // The second screen ends at 1920 + 1280 = 3200, so a width of 400 puts the left edge at
        // 2800 at most.
        QTest::newRow("over the right edge, pulled in")
            << QRect(3000, 500, 400, 300) << none << QRect(2800, 500, 400, 300);
        QTest::newRow("under the panel, pulled down")
            << QRect(100, 0, 400, 300) << none << QRect(100, 30, 400, 300);
        // Of its 400 pixels across, 120 lie on the left screen and 280 on the right one, which
        // therefore gets the whole window.
        QTest::newRow("mostly on the second screen")
            << QRect(1800, 100, 400, 300) << none << QRect(1920, 100, 400, 300);
        // Centred in the area below the panel: x = (1920 - 400) / 2 = 760, y = 30 + (1050 - 300) /
        // 2 = 405.
        QTest::newRow("on a screen gone, centred on the primary")
            << QRect(5000, 3000, 400, 300) << none << QRect(760, 405, 400, 300);
        QTest::newRow("larger than its screen, shrunk")
            << QRect(0, 0, 3000, 2000) << none << QRect(0, 30, 1920, 1050);
        QTest::newRow("framed, inside stays")
            << QRect(100, 100, 400, 300) << titleBar << QRect(100, 100, 400, 300);
        // The frame would start at 40 - 24 = 16, above the area's top at 30, so the inside moves
        // down to 30 + 24 = 54.
        QTest::newRow("title bar under the panel, pulled down")
            << QRect(100, 40, 400, 300) << titleBar << QRect(100, 54, 400, 300);
        // The frame takes 2 + 2 pixels across and 24 + 2 down, which leaves 1916 by 1024 for the
        // inside.
        QTest::newRow("framed, filling the screen, shrunk by the frame")
            << QRect(0, 30, 1920, 1050) << titleBar << QRect(2, 54, 1916, 1024);
    }

    void placeOnScreens()
    {
        QFETCH(QRect, saved);
        QFETCH(QMargins, frame);
        QFETCH(QRect, placed);
        const QList<QRect> screens{QRect(0, 30, 1920, 1050), QRect(1920, 0, 1280, 1024)};
        const QRect result = ui::WindowPlaces::placeOnScreens(saved, screens, frame);
        QCOMPARE(result, placed);
        // Whatever the row, the window with its frame must lie entirely on one screen.
        QVERIFY(screens.first().contains(result.marginsAdded(frame)) ||
                screens.last().contains(result.marginsAdded(frame)));
    }

    void windowComesBackWhereItWasLeft()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint place = area.topLeft() + QPoint(40, 30);
        {
            Resizable window;
            window.resize(320, 240);
            ui::WindowPlaces::remember(&window);
            window.show();
            window.move(place);
            window.resize(360, 250);
            window.close();
        }
        Resizable again;
        // Unlike the size the first window was left with, so a match below can only come from the
        // saved place.
        again.resize(200, 100);
        ui::WindowPlaces::remember(&again);
        again.show();
        QCOMPARE(again.pos(), place);
        QCOMPARE(again.size(), QSize(360, 250));
        QVERIFY(!again.isMaximized());
        // One place per kind of window.
        const QString key = QCoreApplication::applicationName() + QStringLiteral("/Resizable");
        // Two windows of the class have been remembered by now, yet there is a single set of keys.
        QCOMPARE(
            QSettings(file_->filePath(QStringLiteral("windows.ini")), QSettings::IniFormat)
                .allKeys(),
            (QStringList{key, key + QStringLiteral("-frame"), key + QStringLiteral("-maximised")}));
    }

    void maximisedComesBackMaximisedWithItsNormalPlace()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect normal(area.topLeft() + QPoint(40, 30), QSize(360, 250));
        {
            Resizable window;
            ui::WindowPlaces::remember(&window);
            window.setGeometry(normal);
            window.show();
            window.showMaximized();
            QTRY_VERIFY(window.isMaximized());
            window.close();
        }
        Resizable again;
        ui::WindowPlaces::remember(&again);
        again.show();
        QVERIFY(again.isMaximized());
        // Leaving the maximised state shows whether the normal size was saved beside it, rather
        // than the size of the screen.
        again.showNormal();
        QTRY_COMPARE(again.size(), normal.size());
    }

    // Closed on the whole screen, a window comes back at the place it had before.
    void fullScreenComesBackWithItsNormalPlace()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect normal(area.topLeft() + QPoint(40, 30), QSize(360, 250));
        {
            Resizable window;
            ui::WindowPlaces::remember(&window);
            window.setGeometry(normal);
            window.show();
            window.showFullScreen();
            QTRY_VERIFY(window.isFullScreen());
            // Closing before the size has changed would let the test pass even if the full-screen
            // geometry were saved.
            QTRY_VERIFY(window.size() != normal.size());
            window.close();
        }
        Resizable again;
        ui::WindowPlaces::remember(&again);
        again.show();
        QVERIFY(!again.isFullScreen());
        QTRY_COMPARE(again.geometry(), normal);
    }

    void fixedSizeKeepsItsSize()
    {
        // The temporary settings object writes its value to the file when it is destroyed at the
        // end of this statement, before the window looks for it.
        QSettings(file_->filePath(QStringLiteral("windows.ini")), QSettings::IniFormat)
            .setValue(QCoreApplication::applicationName() + QStringLiteral("/FixedSize"),
                      QRect(10, 20, 900, 900));
        FixedSize window;
        ui::WindowPlaces::remember(&window);
        window.show();
        QCOMPARE(window.size(), QSize(300, 200));
        // A precondition of the next check: off the available area, the window would be moved and
        // not appear at 10, 20.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(
            QRect(10, 20, 300, 200)));
        QCOMPARE(window.geometry().topLeft(), QPoint(10, 20));
    }

    // Opened and closed again and again, a window stays where it was: the place inside the
    // frame is kept, which does not depend on when the frame becomes known.
    void reopenedWindowStaysPut()
    {
        const QPoint place =
            QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(50, 60);
        QList<QRect> shown;
        for (int opening = 0; opening < 3; ++opening) {
            Resizable window;
            ui::WindowPlaces::remember(&window);
            window.show();
            // Only the first window is moved; the later ones must find the place in the file.
            if (opening == 0)
                window.move(place);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Taken with the frame, so a window creeping by the height of its title bar at each
            // opening would show.
            shown << window.frameGeometry();
            window.close();
        }
        QCOMPARE(shown.at(1), shown.at(0));
        QCOMPARE(shown.at(2), shown.at(0));
    }

    void nothingKeptWithoutAFile()
    {
        // Undoes the choice made in init(); its directory still exists and must stay empty after
        // the close.
        ui::WindowPlaces::useFile({});
        Resizable window;
        ui::WindowPlaces::remember(&window);
        window.show();
        window.close();
        QVERIFY(QDir(file_->path()).isEmpty());
    }

private:
    // The directory that holds windows.ini, not the file itself; replacing it in init() deletes
    // the previous one with its contents.
    std::unique_ptr<QTemporaryDir> file_;
};

QTEST_MAIN(WindowPlacesTest)
#include "tst_windowplaces.moc"
