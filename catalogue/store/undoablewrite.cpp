#include "undoablewrite.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"

#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {

UndoableWrite::UndoableWrite(QString databasePath, QObject *parent)
    : QObject(parent), databasePath_(std::move(databasePath))
{
    connect(&run_, &QFutureWatcher<Result>::finished, this, &UndoableWrite::done);
}

// A write in progress runs to its end or its rollback before the window goes.
UndoableWrite::~UndoableWrite()
{
    cancel_ = true;
    run_.disconnect(this);
    run_.waitForFinished();
}

void UndoableWrite::start(Write write)
{
    launch([this, write = std::move(write)](db::Database &database) {
        BulkControl control{.progress =
                                [this](qint64 done, qint64 total) {
                                    QMetaObject::invokeMethod(this, [this, done, total] {
                                        emit progressed(done, total);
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
    cancel_ = false;
    emit running();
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
    if (!result.outcome.error) {
        if (result.outcome.undone)
            kept_.reset(); // undone once
        else if (result.change)
            kept_ = std::move(result.change);
    }
    emit finished(result.outcome);
}

} // namespace catalogue
