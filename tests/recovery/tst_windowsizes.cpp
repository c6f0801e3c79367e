// Every window of Recovery, opened as a user opens it, fits the screen it is shown on, however
// small its smallest size is made. CTest runs this on the smallest screens Recovery is made for:
// 1366x768 at scale 1, and 1600x1000 at QT_SCALE_FACTOR=2, which leaves 800x500
// device-independent pixels.
#include "recovery/form1.h"
#include "recovery/form2.h"
#include "recoverytesting.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// What a window manager adds around a window: a title bar of up to 32 pixels and borders of up
// to 4 pixels on every side.
constexpr QSize FrameAllowance(8, 40);

// Why the shown window does not fit its screen; empty when it does.
QString misfit(const QWidget *window)
{
    const QRect screen = window->screen()->availableGeometry();
    const QSize smallest =
        window->minimumSize().expandedTo(window->minimumSizeHint()) + FrameAllowance;
    if (smallest.width() > screen.width() || smallest.height() > screen.height())
        return QStringLiteral("%1 needs at least %2x%3 with its frame on a %4x%5 screen")
            .arg(window->objectName())
            .arg(smallest.width())
            .arg(smallest.height())
            .arg(screen.width())
            .arg(screen.height());
    if (!screen.contains(window->frameGeometry()))
        return QStringLiteral("%1 is shown outside its screen").arg(window->objectName());
    return {};
}

QSize sizeNamed(const QString &text)
{
    const QStringList sides = text.split(QLatin1Char('x'));
    return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
}

} // namespace

class RecoveryWindowSizesTest : public QObject
{
    Q_OBJECT

private slots:
    // The screen is the one CTest configured, so that the cases below test that one.
    void initTestCase()
    {
        const QString expected = qEnvironmentVariable("SKYFOLIO_TEST_SCREEN");
        if (!expected.isEmpty())
            QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(),
                     sizeNamed(expected));
    }

    void windowFitsTheScreen_data()
    {
        QTest::addColumn<QString>("opener"); // a button of the main window
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("clicks");   // buttons clicked in that window first
        QTest::addColumn<QString>("dialogOpener"); // a button of that window opening a dialog
        QTest::newRow("backup") << "Command4"
                                << "Form3" << QStringList() << "";
        QTest::newRow("backup with pictures")
            << "Command4"
            << "Form3" << QStringList{QStringLiteral("Check1")} << "";
        QTest::newRow("restore") << "Command5"
                                 << "Form3" << QStringList() << "";
        QTest::newRow("new folder") << "Command4"
                                    << "Form3" << QStringList() << "Command3";
        QTest::newRow("restore by the entries' paths") << "Command6"
                                                       << "Form4" << QStringList() << "";
    }

    void windowFitsTheScreen()
    {
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(QStringList, clicks);
        QFETCH(QString, dialogOpener);
        RecoveryProgram program;
        OpenedWindow opened(qPrintable(opener), qPrintable(window));
        QWidget *shown = opened.window;
        QVERIFY(shown && QTest::qWaitForWindowExposed(shown));
        for (const QString &button : clicks)
            QVERIFY(clickVisible(shown, button));
        QString why;
        if (dialogOpener.isEmpty()) {
            why = misfit(shown);
        } else {
            whenModalShown([&](QWidget *dialog) {
                why = QTest::qWaitForWindowExposed(dialog) ? misfit(dialog)
                                                           : QStringLiteral("dialog not shown");
                dialog->close();
            });
            QVERIFY(clickVisible(shown, dialogOpener));
        }
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void mainWindowFits()
    {
        RecoveryProgram program;
        recovery::Form1 main;
        QVERIFY(main.Form_Load());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QString why = misfit(&main);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The window of the diskette copies, playing its clip.
    void progressWindowFits()
    {
        RecoveryProgram program;
        recovery::Form1 main;
        recovery::Form2 progress(&main);
        progress.playClip(QDir(program.directory()).filePath(QStringLiteral("1.avi")));
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        const QString why = misfit(&progress);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void directoryTreeTakesExtraRoom_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("tree");
        QTest::newRow("backup") << "Command4"
                                << "Form3"
                                << "Dir1";
        QTest::newRow("restore by the entries' paths") << "Command6"
                                                       << "Form4"
                                                       << "Dir2";
    }

    void directoryTreeTakesExtraRoom()
    {
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(QString, tree);
        RecoveryProgram program;
        OpenedWindow opened(qPrintable(opener), qPrintable(window));
        QVERIFY(opened.window && QTest::qWaitForWindowExposed(opened.window));
        QWidget *directories = child(opened.window, tree);
        const QSize before = directories->size();
        const QSize extra(120, 80);
        opened.window->resize(opened.window->size() + extra);
        QTRY_COMPARE(directories->size(), before + extra);
    }
};

QTEST_MAIN(RecoveryWindowSizesTest)
#include "tst_windowsizes.moc"
