#pragma once

#include "bulkchange.h"
#include "platform/db/dberror.h"

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <memory>

namespace catalogue {

// A window's one bulk write to the catalogue file and its one undo, each run on a worker over
// a connection of its own, telling its progress (showWriteProgress puts it on a window's bar).
// cancel() rolls a write back.
// The last write is kept until it is undone, so Undo undoes exactly that write, once.
class UndoableWrite : public QObject
{
    Q_OBJECT

public:
    using Write = std::function<std::optional<BulkChange>(db::Database &, const BulkControl &)>;

    explicit UndoableWrite(QString databasePath, QObject *parent = nullptr);
    ~UndoableWrite() override;

    void start(Write write);
    void undo();
    void cancel() { cancel_ = true; }
    bool busy() const { return run_.isRunning(); }
    bool canUndo() const { return kept_ && kept_->canUndo(); }
    // The write kept for undoing: what the last write did.
    const BulkChange *lastChange() const { return kept_ ? &*kept_ : nullptr; }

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
    // After every write or undo, the file changed unless cancelled or failed.
    void finished(const catalogue::UndoableWrite::Outcome &outcome);

private:
    struct Result
    {
        std::optional<BulkChange> change;
        Outcome outcome;
    };
    void launch(std::function<Result(db::Database &)> work);
    void done();

    QString databasePath_;
    std::atomic_bool cancel_{false};
    QFutureWatcher<Result> run_;
    std::optional<BulkChange> kept_;
};

} // namespace catalogue
