/*
 * Runs a job on a private thread pool and hands its outcome back through a future. What the job
 * throws becomes a JobResult with its failure set, so callers look there instead of catching. The
 * latest future is kept in current(), which busy() asks, while waitForDone() waits on the pool
 * itself.
 */
#include "worker.h"

#include "platform/db/dberror.h"
#include "platform/files/fileerror.h"

#include <QThreadPool>
#include <QtConcurrent>

namespace recovery {
namespace {

// The latest job; only the UI thread starts jobs and asks about them.
QFuture<JobResult> &current()
{
    static QFuture<JobResult> future;
    return future;
}

QThreadPool &pool()
{
    static QThreadPool threads;
    return threads;
}

JobResult failed(Failure failure)
{
    JobResult result;
    result.failure = std::move(failure);
    return result;
}

JobResult runCaught(const Job &job, QPromise<JobResult> &promise)
{
    // The specific types come before std::exception and the catch-all, which would lose the error
    // number and, for a refused catalogue, its reason.
    try {
        return job(promise);
    } catch (const catalogue::CatalogueRefused &refused) {
        return failed({refused.number(), refused.description(), refused.reason()});
    } catch (const files::FileError &error) {
        return failed({error.number(), error.description(), {}});
    } catch (const db::DbError &error) {
        return failed({error.number(), error.description(), {}});
    } catch (const std::exception &error) {
        return failed({files::Other, QString::fromLocal8Bit(error.what()), {}});
    } catch (...) {
        return failed({files::Other, QStringLiteral("Unknown failure"), {}});
    }
}

} // namespace

bool Worker::busy()
{
    // A job cancelled before it began has finished without running.
    return current().isRunning();
}

QFuture<JobResult> Worker::start(Job job)
{
    // Replaces the previous future without waiting for it.
    current() = QtConcurrent::run(&pool(), [job = std::move(job)](QPromise<JobResult> &promise) {
        promise.addResult(runCaught(job, promise));
    });
    return current();
}

void Worker::waitForDone()
{
    pool().waitForDone();
}

} // namespace recovery
