// The history of the entries' changes: each step taken back and done again in one
// transaction, the entries restored exactly (Null, empty text, row id), and an entry another
// program changed since left as it is.
#include "catalogue/store/entryhistory.h"
#include "platform/db/database.h"
#include "tests/support/testcatalogue.h"

#include <QSignalSpy>
#include <QTest>

using catalogue::EntryChanges;
using catalogue::EntryHistory;

namespace {

const QString Airline = QStringLiteral("Airline");
const QString Country = QStringLiteral("Country");
const QString Info = QStringLiteral("Info");

QVariantMap entry(const QString &airline)
{
    return {{Airline, airline}, {Country, QString()}, {Info, QVariant()}};
}

enum class Write { Add, Update, Delete };
enum class Meanwhile { Nothing, ChangeIt, DeleteIt };

} // namespace

Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Meanwhile)

class EntryHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        catalogue_ = std::make_unique<TestCatalogue>();
        catalogue_->insert({entry(QStringLiteral("KLM")), entry(QStringLiteral("Sabena")),
                            entry(QStringLiteral("Condor"))});
        history_ = std::make_unique<EntryHistory>();
    }

    void cleanup()
    {
        history_.reset();
        catalogue_.reset();
    }

    // A write recorded around it as the record source does, undone, redone, and undone again
    // after another program has or has not touched the entry.
    void undoRedo_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<bool>("skipped");
        const std::pair<const char *, Write> writes[] = {
            {"add", Write::Add}, {"update", Write::Update}, {"delete", Write::Delete}};
        for (const auto &[name, write] : writes) {
            QTest::addRow("%s", name) << write << Meanwhile::Nothing << false;
            QTest::addRow("%s, then changed elsewhere", name)
                << write << Meanwhile::ChangeIt << true;
            if (write != Write::Delete)
                QTest::addRow("%s, then deleted elsewhere", name)
                    << write << Meanwhile::DeleteIt << true;
        }
    }

    void undoRedo()
    {
        QFETCH(Write, write);
        QFETCH(Meanwhile, meanwhile);
        QFETCH(bool, skipped);
        const QStringList before = catalogue_->rows();
        const qint64 rowId = writeRecorded(write);
        const QStringList after = catalogue_->rows();
        QVERIFY(after != before);
        QVERIFY(history_->canUndo() && !history_->canRedo());

        auto outcome = run(true);
        QVERIFY(outcome.skipped.empty());
        QCOMPARE(catalogue_->rows(), before);
        QVERIFY(history_->canRedo() && !history_->canUndo());
        outcome = run(false);
        QCOMPARE(catalogue_->rows(), after);
        QVERIFY(history_->canUndo() && !history_->canRedo());

        if (meanwhile == Meanwhile::ChangeIt) {
            const auto other = catalogue_->open();
            if (write == Write::Delete)
                other->execute(QStringLiteral("INSERT INTO spotlog (rowid, Airline) VALUES (?, "
                                              "'Elsewhere')"),
                               {rowId});
            else
                other->execute(
                    QStringLiteral("UPDATE spotlog SET Airline = 'Elsewhere' WHERE rowid = ?"),
                    {rowId});
            other->close();
        } else if (meanwhile == Meanwhile::DeleteIt) {
            catalogue_->open()->execute(QStringLiteral("DELETE FROM spotlog WHERE rowid = ?"),
                                        {rowId});
        }
        const QStringList elsewhere = catalogue_->rows();
        outcome = run(true);
        QCOMPARE(outcome.skipped.size(), size_t(skipped ? 1 : 0));
        QCOMPARE(outcome.applied.size(), size_t(skipped ? 0 : 1));
        QCOMPARE(catalogue_->rows(), skipped ? elsewhere : before);
        // What was skipped is not offered again.
        QCOMPARE(history_->canRedo(), !skipped);
    }

    // A step of many entries goes back whole; the entries another program changed are passed
    // over and the others still put back, and Redo then does only those again.
    void partOfAStepSkipped()
    {
        const auto database = catalogue_->open();
        const QStringList before = catalogue_->rows();
        EntryChanges changes;
        for (qint64 rowId : {1, 2, 3}) {
            catalogue::EntryChange change{rowId, catalogue::readEntry(*database, rowId), {}};
            database->execute(QStringLiteral("UPDATE spotlog SET Country = 'X' WHERE rowid = ?"),
                              {rowId});
            change.after = catalogue::readEntry(*database, rowId);
            changes.push_back(change);
        }
        QVERIFY(history_->record(changes) != 0);
        database->execute(QStringLiteral("UPDATE spotlog SET Country = 'Y' WHERE rowid = 2"));
        database->close();
        const auto outcome = run(true);
        QCOMPARE(outcome.skipped, std::vector<qint64>{2});
        QStringList expected = before;
        expected[1] = catalogue_->rows()[1];
        QCOMPARE(catalogue_->rows(), expected);
        QVERIFY(expected[1].contains(QStringLiteral("'Y'")));
        QCOMPARE(run(false).applied.size(), size_t(2));
    }

    // A new change after an undo leaves nothing to redo; an empty step is not kept.
    void newChangeEndsRedo()
    {
        writeRecorded(Write::Update);
        run(true);
        QVERIFY(history_->canRedo());
        writeRecorded(Write::Add);
        QVERIFY(!history_->canRedo());
        QCOMPARE(history_->record({}), quint64(0));
        QCOMPARE(history_->newestStep(), quint64(2));
    }

    // A store error rolls the step back whole and keeps it to be tried again.
    void failedUndoKeepsTheStep()
    {
        writeRecorded(Write::Update);
        const QStringList after = catalogue_->rows();
        QSignalSpy finished(history_.get(), &EntryHistory::finished);
        history_->undo(catalogue_->directory() + QStringLiteral("/missing/Skyfolio.mdb"));
        QVERIFY(finished.wait(10000));
        QVERIFY(finished.first().first().value<EntryHistory::Outcome>().error);
        QCOMPARE(catalogue_->rows(), after);
        QVERIFY(history_->canUndo());
        run(true);
        QVERIFY(catalogue_->rows() != after);
    }

private:
    // The write of entry 2 (or of a new entry), recorded as the record source's writes are;
    // its row id.
    qint64 writeRecorded(Write write)
    {
        const auto database = catalogue_->open();
        qint64 rowId = 2;
        history_->beforeWrite(*database,
                              write == Write::Add ? std::nullopt : std::optional<qint64>(rowId));
        if (write == Write::Add) {
            database->execute(
                QStringLiteral("INSERT INTO spotlog (Airline, Info) VALUES ('Iberia', '')"));
            rowId = catalogue::lastAddedRow(*database);
        } else if (write == Write::Update) {
            database->execute(QStringLiteral("UPDATE spotlog SET Country = NULL, Info = 'Now', "
                                             "Airline = '' WHERE rowid = 2"));
        } else {
            database->execute(QStringLiteral("DELETE FROM spotlog WHERE rowid = 2"));
        }
        history_->afterWrite(*database, rowId);
        database->close();
        return rowId;
    }

    EntryHistory::Outcome run(bool undoing)
    {
        QSignalSpy finished(history_.get(), &EntryHistory::finished);
        if (undoing)
            history_->undo(catalogue_->path());
        else
            history_->redo(catalogue_->path());
        if (!finished.wait(10000))
            qFatal("the history did not finish");
        const auto outcome = finished.first().first().value<EntryHistory::Outcome>();
        if (outcome.error)
            qFatal("%s", qPrintable(outcome.error->description()));
        return outcome;
    }

    std::unique_ptr<TestCatalogue> catalogue_;
    std::unique_ptr<EntryHistory> history_;
};

QTEST_GUILESS_MAIN(EntryHistoryTest)
#include "tst_entryhistory.moc"
