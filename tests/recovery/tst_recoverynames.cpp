// Every window of Recovery, opened as a user opens it, names each control and picture it
// shows, so that a screen reader can say what has the focus, and gives each button its own
// Alt key.
#include "recovery/form1.h"
#include "recoverytesting.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/mnemonics.h"
#include "tests/support/uitesting.h"

#include <QTest>
#include <functional>

class RecoveryNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("opener"); // a button of the main window, which is walked too
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("dialogOpener"); // a button of that window opening a dialog
        QTest::newRow("backup") << "Command4"
                                << "Form3"
                                << "";
        QTest::newRow("restore") << "Command5"
                                 << "Form3"
                                 << "";
        QTest::newRow("new folder") << "Command4"
                                    << "Form3"
                                    << "Command3";
        QTest::newRow("restore by the entries' paths") << "Command6"
                                                       << "Form4"
                                                       << "";
    }

    void everyControlIsNamed()
    {
        const QStringList unnamed = walk(unnamedControls);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }

    // On the same walk each Alt key of a window belongs to one control, and every button has
    // one.
    void everyButtonHasItsOwnKey_data() { everyControlIsNamed_data(); }

    void everyButtonHasItsOwnKey()
    {
        const QStringList faults = walk([] { return mnemonicFaults(); });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

private:
    // Opens the windows of the row and checks what is on screen, in the dialog while it waits.
    static QStringList walk(const std::function<QStringList()> &check)
    {
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(QString, dialogOpener);
        RecoveryProgram program;
        OpenedWindow opened(qPrintable(opener), qPrintable(window));
        if (!QTest::qWaitForWindowExposed(opened.main.get()))
            return {QStringLiteral("the main window did not show")};
        if (dialogOpener.isEmpty())
            return check();
        QStringList found;
        whenModalShown([&](QWidget *dialog) {
            found = check();
            dialog->close();
        });
        if (!clickVisible(opened.window, dialogOpener))
            return {dialogOpener + QStringLiteral(" could not be clicked")};
        return found;
    }
};

QTEST_MAIN(RecoveryNamesTest)
#include "tst_recoverynames.moc"
