/*
 * Runs one job at a time against the catalogue file on a worker thread and brings its result back
 * to the thread of this object. start() and undo() each wrap their work for launch(), and done()
 * takes the result, updates kept_ and emits finished(). cancel_ is the flag both threads touch
 * while a job runs.
 */
#include "undoablewrite.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"

#include <QProgressBar>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {

UndoableWrite::UndoableWrite(QString databasePath, QProgressBar *bar, QObject *parent)
    : QObject(parent), databasePath_(std::move(databasePath)), bar_(bar)
{
    connect(&run_, &QFutureWatcher<Result>::finished, this, &UndoableWrite::done);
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

void UndoableWrite::start(Write write)
{
    launch([this, write = std::move(write)](db::Database &database) {
        BulkControl control{.progress =
                                [this](qint64 done, qint64 total) {
                                    QMetaObject::invokeMethod(bar_, [bar = bar_, done, total] {
                                        // Whole thousandths keep the range within an int.
                                        bar->setRange(0, 1000);
                                        // 250 of 2000 gives 125; a total of 0 divides by 1
                                        // instead.
                                        bar->setValue(
                                            int(done * 1000 / std::max<qint64>(total, 1)));
                                    });
                                },
                            .cancel = &cancel_};
        Result result;
        result.change = write(database, control);
        result.outcome.cancelled = !result.change;
        result.outcome.entries = result.change ? result.change->size() : 0;
        return result;
    });
}

void UndoableWrite::undo()
{
    if (!canUndo())
        return;
    // The job works on a copy, so kept_ stays whole for another try if the undo fails.
    launch([change = *kept_](db::Database &database) mutable {
        Result result;
        result.outcome.undone = true;
        result.outcome.entries = change.size();
        change.undo(database);
        return result;
    });
}

void UndoableWrite::launch(std::function<Result(db::Database &)> work)
{
    if (busy())
        return;
    // Cleared before each run, or an earlier cancel() would still hold for this one.
    cancel_ = false;
    bar_->setRange(0, 0);
    bar_->show();
    run_.setFuture(QtConcurrent::run([path = databasePath_, work = std::move(work)] {
        try {
            const auto database = db::DbEngine::instance().openDatabase(path);
            Result result = work(*database);
            database->close();
            return result;
        } catch (const db::DbError &error) {
            Result failed; // rolled back: a failed undo can be tried again
            failed.outcome.error = error;
            return failed;
        }
    }));
}

void UndoableWrite::done()
{
    Result result = run_.result();
    bar_->hide();
    // A failed or cancelled run leaves kept_ alone, so the write before it can still be undone.
    if (!result.outcome.error) {
        if (result.outcome.undone)
            kept_.reset(); // undone once
        else if (result.change)
            kept_ = std::move(result.change);
    }
    emit finished(result.outcome);
}

} // namespace catalogue
