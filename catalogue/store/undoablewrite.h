#pragma once

#include "bulkchange.h"
#include "entryhistory.h"
#include "platform/db/dberror.h"

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <memory>

namespace catalogue {

class EntryHistory;

// A window's one bulk write to the catalogue file, run on a worker over a connection of its
// own, telling its progress (showWriteProgress puts it on a window's bar); cancel() rolls it
// back. The write joins the history of the run, and the window's Undo takes it back while it
// is the newest change there.
class UndoableWrite : public QObject
{
    Q_OBJECT

public:
    using Write = std::function<std::optional<BulkChange>(db::Database &, const BulkControl &)>;

    UndoableWrite(QString databasePath, EntryHistory &history, QObject *parent = nullptr);
    ~UndoableWrite() override;

    void start(Write write);
    void undo();
    void cancel() { cancel_ = true; }
    bool busy() const { return run_.isRunning(); }
    bool canUndo() const;

    struct Outcome
    {
        bool undone = false;    // the run was an undo
        bool cancelled = false; // rolled back: nothing changed
        qint64 entries = 0;     // entries written or put back
        std::optional<db::DbError> error;
    };

signals:
    // A write or undo began; how much of it there is comes with the first progress.
    void running();
    // In the owner's thread: done of total entries.
    void progressed(qint64 done, qint64 total);
    // After every write, and after its undo from here or elsewhere; the file changed unless
    // cancelled or failed.
    void finished(const catalogue::UndoableWrite::Outcome &outcome);

private:
    struct Result
    {
        std::optional<BulkChange> change;
        Outcome outcome;
    };
    void done();
    void undone(const EntryHistory::Outcome &outcome);

    QString databasePath_;
    EntryHistory &history_;
    std::atomic_bool cancel_{false};
    QFutureWatcher<Result> run_;
    quint64 step_ = 0;     // the write's step in the history
    bool undoing_ = false; // the undo under way was asked for here
};

} // namespace catalogue
