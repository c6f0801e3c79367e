#include "undoablewrite.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"

#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {

UndoableWrite::UndoableWrite(QString databasePath, EntryHistory &history, QObject *parent)
    : QObject(parent), databasePath_(std::move(databasePath)), history_(history)
{
    connect(&run_, &QFutureWatcher<Result>::finished, this, &UndoableWrite::done);
    connect(&history_, &EntryHistory::finished, this, &UndoableWrite::undone);
}

// A write in progress runs to its end or its rollback before the window goes.
UndoableWrite::~UndoableWrite()
{
    cancel_ = true;
    run_.disconnect(this);
    // The worker's callbacks hold this object and the address of cancel_, so it may not go until
    // the job has returned.
    run_.waitForFinished();
}

bool UndoableWrite::canUndo() const
{
    return step_ != 0 && history_.canUndo() && history_.newestStep() == step_;
}

void UndoableWrite::start(Write write)
{
    if (busy())
        return;
    cancel_ = false;
    emit running();
    run_.setFuture(QtConcurrent::run([path = databasePath_, write = std::move(write), this] {
        BulkControl control{.progress =
                                [this](qint64 done, qint64 total) {
                                    QMetaObject::invokeMethod(this, [this, done, total] {
                                        emit progressed(done, total);
                                    });
                                },
                            .cancel = &cancel_};
        Result result;
        try {
            const auto database = db::DbEngine::instance().openDatabase(path);
            result.change = write(*database, control);
            database->close();
        } catch (const db::DbError &error) {
            result.outcome.error = error; // rolled back
            return result;
        }
        result.outcome.cancelled = !result.change;
        result.outcome.entries = result.change ? result.change->size() : 0;
        return result;
    }));
}

void UndoableWrite::undo()
{
    if (!canUndo() || busy())
        return;
    emit running();
    undoing_ = true;
    history_.undo(databasePath_);
}

void UndoableWrite::done()
{
    Result result = run_.result();
    if (result.change)
        step_ = history_.record(result.change->changes());
    emit finished(result.outcome);
}

// Undone here or from the history elsewhere, the window hears of it the same way.
void UndoableWrite::undone(const EntryHistory::Outcome &outcome)
{
    if (step_ == 0 || outcome.step != step_ || !outcome.undone)
        return;
    // A failure is told once, by the window that asked for the undo.
    if (outcome.error && !std::exchange(undoing_, false))
        return;
    undoing_ = false;
    emit finished(
        {.undone = true, .entries = qint64(outcome.applied.size()), .error = outcome.error});
}

} // namespace catalogue
