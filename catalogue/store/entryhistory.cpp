#include "entryhistory.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"

#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {

EntryHistory::EntryHistory(QObject *parent) : QObject(parent)
{
    connect(&run_, &QFutureWatcher<Result>::finished, this, &EntryHistory::done);
}

// An undo in progress runs to its end before the history goes.
EntryHistory::~EntryHistory()
{
    run_.disconnect(this);
    run_.waitForFinished();
}

void EntryHistory::beforeWrite(db::Database &database, std::optional<qint64> rowId)
{
    writing_.emplace();
    if (rowId)
        writing_->before = readEntry(database, *rowId);
}

void EntryHistory::afterWrite(db::Database &database, qint64 rowId)
{
    if (!writing_)
        return;
    EntryChange change = std::move(*writing_);
    writing_.reset();
    change.rowId = rowId;
    change.after = readEntry(database, rowId);
    // An Update that found nothing changed is no step.
    if (change.before.has_value() == change.after.has_value() && holds(change.after, change.before))
        return;
    record({std::move(change)});
}

quint64 EntryHistory::record(EntryChanges changes)
{
    if (changes.empty())
        return 0;
    tellStored(changes, false);
    done_.push_back({++lastId_, std::move(changes)});
    undone_.clear();
    recordedMeanwhile_ = busy();
    emit changed();
    return lastId_;
}

void EntryHistory::undo(const QString &databasePath)
{
    if (canUndo())
        launch(true, databasePath);
}

void EntryHistory::redo(const QString &databasePath)
{
    if (canRedo())
        launch(false, databasePath);
}

void EntryHistory::launch(bool undoing, const QString &databasePath)
{
    std::vector<Step> &from = undoing ? done_ : undone_;
    running_ = std::move(from.back());
    from.pop_back();
    undoing_ = undoing;
    recordedMeanwhile_ = false;
    run_.setFuture(
        QtConcurrent::run([path = databasePath, changes = running_.changes, undoing]() -> Result {
            try {
                const auto database = db::DbEngine::instance().openDatabase(path);
                Result result{replay(*database, changes, undoing), std::nullopt};
                database->close();
                return result;
            } catch (const db::DbError &error) {
                return {{}, error};
            }
        }));
    emit changed();
}

void EntryHistory::done()
{
    Result result = run_.result();
    Outcome outcome{.undone = undoing_,
                    .step = running_.id,
                    .applied = result.replay.applied,
                    .skipped = result.replay.skipped,
                    .error = result.error};
    if (result.error) {
        if (undoing_ || !recordedMeanwhile_)
            (undoing_ ? done_ : undone_).push_back(std::move(running_));
    } else if (!result.replay.applied.empty()) {
        // Only what was changed back can be changed again; after a new change there is
        // nothing left to redo.
        running_.changes = std::move(result.replay.applied);
        if (!undoing_)
            done_.push_back(std::move(running_));
        else if (!recordedMeanwhile_)
            undone_.push_back(std::move(running_));
    }
    tellStored(outcome.applied, outcome.undone);
    emit changed();
    emit finished(outcome);
}

void EntryHistory::tellStored(const EntryChanges &changes, bool undone)
{
    std::vector<qint64> stored;
    for (const EntryChange &change : changes) {
        if ((undone ? change.before : change.after).has_value())
            stored.push_back(change.rowId);
    }
    if (!stored.empty())
        emit entriesStored(stored);
}

} // namespace catalogue
