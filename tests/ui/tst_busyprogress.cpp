// The moving bar of work that runs on the user-interface thread and reports through step().

#include "platform/ui/busyprogress.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWidget>

namespace {

// Steps as the record store's progress callback does, every few milliseconds for a while;
// what check sees during the last step is returned.
template <typename Check> bool stepFor(ui::BusyProgress &busy, int milliseconds, Check check)
{
    QElapsedTimer running;
    running.start();
    bool seen = false;
    while (running.elapsed() < milliseconds) {
        busy.step();
        seen = check();
        QTest::qSleep(5);
    }
    return seen;
}

QDialog *shownBar(const QWidget &owner)
{
    for (QDialog *dialog : owner.findChildren<QDialog *>(QStringLiteral("BusyProgress"))) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class BusyProgressTest : public QObject
{
    Q_OBJECT

private slots:
    // Short work flashes no window.
    void shortWorkShowsNothing()
    {
        QWidget owner;
        owner.show();
        ui::BusyProgress busy(&owner, QStringLiteral("Ordering by Info"));
        QVERIFY(!stepFor(busy, 150, [&] { return shownBar(owner) != nullptr; }));
        QVERIFY(!busy.shown());
    }

    // Longer work shows a bar that moves without a length, over its owner and taking its
    // input, and takes it away when the work ends.
    void longWorkShowsAMovingBarUntilItEnds()
    {
        QWidget owner;
        owner.show();
        {
            ui::BusyProgress busy(&owner, QStringLiteral("Ordering by Info"));
            QVERIFY(stepFor(busy, 600, [&] { return shownBar(owner) != nullptr; }));
            QDialog *dialog = shownBar(owner);
            QCOMPARE(dialog->windowModality(), Qt::WindowModal);
            const auto *bar = dialog->findChild<QProgressBar *>();
            QVERIFY(bar && bar->minimum() == 0 && bar->maximum() == 0);
            QCOMPARE(dialog->findChild<QLabel *>()->text(), QStringLiteral("Ordering by Info…"));
            QVERIFY(busy.shown());
        }
        QVERIFY(!shownBar(owner));
        QVERIFY(owner.findChildren<QDialog *>().isEmpty());
    }
};

QTEST_MAIN(BusyProgressTest)
#include "tst_busyprogress.moc"
