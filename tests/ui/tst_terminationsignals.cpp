// A session ending (SIGTERM) closes the windows and is remembered for a start that has not
// reached its event loop yet.
#include "platform/ui/terminationsignals.h"

#include <QTest>
#include <QWidget>
#include <csignal>

class TerminationSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void signalClosesWindowsAndIsRemembered()
    {
        ui::quitOnTerminationSignals();
        QWidget window;
        window.show();
        QVERIFY(!ui::terminationRequested());

        QVERIFY(std::raise(SIGTERM) == 0);

        // No event loop of the application runs here, as during a program's start.
        QTRY_VERIFY(ui::terminationRequested());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TerminationSignalsTest)
#include "tst_terminationsignals.moc"
