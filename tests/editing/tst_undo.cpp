// Undo and Redo of the entries' changes through the main window: a stray New, a Delete, an
// Update taken back exactly, done again, and an entry another program changed since left as
// it is; Ctrl+Z in a box with typing of its own takes back that typing first.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/entryhistory.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/uitesting.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using catalogue::EntryHistory;
using catalogue::Form1;

namespace {

QVariantMap entry(const QString &airline, const QVariant &country = QStringLiteral("Italy"),
                  const QVariant &info = QVariant())
{
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), country},
            {QStringLiteral("Registration"), QStringLiteral("I-") + airline.left(4).toUpper()},
            {QStringLiteral("Info"), info}};
}

void answerYes()
{
    whenModalShown([](QWidget *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
}

enum class Way { Button, Keys, PopupMenu };

} // namespace

Q_DECLARE_METATYPE(Way)

class UndoTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        fixture_->catalogue().insert({entry(QStringLiteral("Alitalia")),
                                      entry(QStringLiteral("Braathens"), QString()),
                                      entry(QStringLiteral("Condor"))});
        catalogue::globals().Answer = shared::Answer::None;
    }

    void cleanup()
    {
        fixture_->discard();
        fixture_.reset();
    }

    // A New typed into and stored by leaving the view is taken back: every entry as it was,
    // the grid where it stood; Redo brings the new entry back under its row id, current.
    void strayNewUndone_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("keys") << Way::Keys;
        QTest::newRow("pop-up menu") << Way::PopupMenu;
    }

    void strayNewUndone()
    {
        QFETCH(Way, way);
        const QStringList before = fixture_->catalogue().rows();
        openInEditDetailView();
        QVERIFY(click(window(), "Command1")); // on Braathens
        QVERIFY(click(window(), "Command5"));
        QTest::keyClicks(detailBox(window(), 0), QStringLiteral("Sabena"));
        clickTab(window(), QStringLiteral("Edit Main View")); // stores the half-typed entry
        const QStringList stored = fixture_->catalogue().rows();
        QCOMPARE(stored.size(), 4);
        controlNamed<db::DataControl>(window(), "Data1")->moveToRow(2);
        QVERIFY(step(true, way));
        QCOMPARE(fixture_->catalogue().rows(), before);
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 3"));
        QCOMPARE(position(), QStringLiteral("Record 3 of 3"));
        QVERIFY(step(false, way));
        QCOMPARE(fixture_->catalogue().rows(), stored);
        QCOMPARE(currentAirline(), QStringLiteral("Sabena"));
    }

    // A New with nothing typed is taken back by Undo; nothing else is.
    void blankNewDropped()
    {
        const QStringList before = fixture_->catalogue().rows();
        openInEditDetailView();
        QVERIFY(click(window(), "Command5"));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 4"));
        QVERIFY(click(window(), "CMDUndo"));
        QTRY_COMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 3"));
        QTRY_VERIFY(!history().busy());
        QVERIFY(!history().canUndo());
        QCOMPARE(fixture_->catalogue().rows(), before);
    }

    // The deleted entry comes back under its row id, in its place, and is current again.
    void deleteUndoneInPlace_data()
    {
        QTest::addColumn<bool>("fromPopup");
        QTest::newRow("Delete button") << false;
        QTest::newRow("pop-up Delete") << true;
    }

    void deleteUndoneInPlace()
    {
        QFETCH(bool, fromPopup);
        const QStringList before = fixture_->catalogue().rows();
        openInEditDetailView();
        QVERIFY(click(window(), "Command1"));
        answerYes();
        if (fromPopup) {
            clickTab(window(), QStringLiteral("Edit Main View"));
            controlNamed<db::DataControl>(window(), "Data1")
                ->moveToRow(1); // as a click on the grid's second row
            controlNamed<QAction>(window(), "Delete")->trigger();
        } else {
            QVERIFY(click(window(), "Command7"));
        }
        QCOMPARE(fixture_->catalogue().rows().size(), 2);
        QVERIFY(step(true, fromPopup ? Way::PopupMenu : Way::Button));
        QCOMPARE(fixture_->catalogue().rows(), before);
        QCOMPARE(position(), QStringLiteral("Record 2 of 3"));
        QCOMPARE(currentAirline(), QStringLiteral("Braathens"));
    }

    // An Update is taken back exactly: a Null stays Null, empty text stays empty.
    void updateUndoneExactly()
    {
        const QStringList before = fixture_->catalogue().rows();
        QVERIFY(before[1].contains(QStringLiteral("|''|")) &&
                before[1].contains(QStringLiteral("NULL")));
        openInEditDetailView();
        QVERIFY(click(window(), "Command1"));
        QTest::keyClicks(detailBox(window(), 1), QStringLiteral("Norway"));
        QTest::keyClicks(controlNamed<QPlainTextEdit>(window(), "txtFields(6)"),
                         QStringLiteral("Seen twice"));
        QVERIFY(click(window(), "Command6"));
        const QStringList updated = fixture_->catalogue().rows();
        QVERIFY(updated[1].contains(QStringLiteral("'Norway'")));
        QVERIFY(step(true, Way::Button));
        QCOMPARE(fixture_->catalogue().rows(), before);
        QCOMPARE(detailBox(window(), 1)->text(), QString());
        QVERIFY(step(false, Way::Button));
        QCOMPARE(fixture_->catalogue().rows(), updated);
    }

    // An entry another program changed after our change is left as it is, and the user is
    // told; Redo has nothing to do again.
    void entryChangedElsewhereIsSkipped()
    {
        openInEditDetailView();
        QTest::keyClicks(detailBox(window(), 0), QStringLiteral(" Cargo"));
        QVERIFY(click(window(), "Command6"));
        fixture_->catalogue()
            .open(QStringLiteral("other"))
            ->execute(
                QStringLiteral("UPDATE spotlog SET Info = 'by the other program' WHERE rowid = 1"));
        const QStringList elsewhere = fixture_->catalogue().rows();
        MessageRecorder messages;
        QVERIFY(step(true, Way::Button));
        QCOMPARE(messages.texts(),
                 QStringList(QStringLiteral("An entry was changed by another program since; it "
                                            "is left as it is and its change was not undone.")));
        QCOMPARE(fixture_->catalogue().rows(), elsewhere);
        QVERIFY(!history().canRedo());
    }

    // While the box with the keyboard has typing to take back, Ctrl+Z takes back that typing
    // and leaves the file alone; then it takes back the last change stored.
    void ctrlZTakesBackTheTypingFirst()
    {
        openInEditDetailView();
        QLineEdit *airline = detailBox(window(), 0);
        QTest::keyClicks(airline, QStringLiteral(" Cargo"));
        QVERIFY(click(window(), "Command6"));
        const QStringList updated = fixture_->catalogue().rows();
        airline->setFocus();
        QTest::keyClicks(airline, QStringLiteral("X"));
        QTest::keyClick(airline, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(airline->text(), QStringLiteral("Alitalia Cargo"));
        QVERIFY(!history().busy());
        QCOMPARE(fixture_->catalogue().rows(), updated);
        QSignalSpy finished(&history(), &EntryHistory::finished);
        QTest::keyClick(airline, Qt::Key_Z, Qt::ControlModifier); // nothing left in the box
        QVERIFY(finished.wait(10000));
        QCOMPARE(airline->text(), QStringLiteral("Alitalia"));
    }

private:
    Form1 &window() { return fixture_->window(); }
    EntryHistory &history() { return window().session().history(); }

    void openInEditDetailView()
    {
        QVERIFY(fixture_->open());
        window().show();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        clickTab(window(), QStringLiteral("Edit Detail View"));
    }

    // Undo or Redo the way a user chooses, until the history has done it; false when it
    // did not or failed.
    bool step(bool undoing, Way way)
    {
        QSignalSpy finished(&history(), &EntryHistory::finished);
        if (way == Way::Button) {
            if (!click(window(), undoing ? "CMDUndo" : "CMDRedo"))
                return false;
        } else if (way == Way::Keys) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : &window(), Qt::Key_Z,
                            undoing ? Qt::ControlModifier
                                    : Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            controlNamed<QAction>(window(), undoing ? "undoAction" : "redoAction")->trigger();
        }
        return finished.wait(10000) &&
               !finished.first().first().value<EntryHistory::Outcome>().error;
    }

    QString position() const
    {
        return controlNamed<QLabel>(fixture_->window(), "Labelout")->text();
    }

    QString currentAirline() const
    {
        return fixture_->window()
            .session()
            .recordset()
            ->value(QStringLiteral("Airline"))
            .toString();
    }

    std::unique_ptr<MainWindowFixture> fixture_;
};

QTEST_MAIN(UndoTest)
#include "tst_undo.moc"
