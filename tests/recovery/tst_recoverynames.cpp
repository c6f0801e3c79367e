// Every window of Recovery, opened as a user opens it, names each control and picture it
// shows, so that a screen reader can say what has the focus.
#include "recovery/form1.h"
#include "recoverytesting.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/uitesting.h"

#include <QTest>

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
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(QString, dialogOpener);
        RecoveryProgram program;
        OpenedWindow opened(qPrintable(opener), qPrintable(window));
        QVERIFY(QTest::qWaitForWindowExposed(opened.main.get()));
        QStringList unnamed;
        if (dialogOpener.isEmpty()) {
            unnamed = unnamedControls();
        } else {
            whenModalShown([&](QWidget *dialog) {
                unnamed = unnamedControls();
                dialog->close();
            });
            QVERIFY(clickVisible(opened.window, dialogOpener));
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(RecoveryNamesTest)
#include "tst_recoverynames.moc"
