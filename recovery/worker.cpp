#include "worker.h"

#include "platform/db/dberror.h"
#include "platform/files/fileerror.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>

namespace recovery {
namespace {

std::atomic_bool running{false};

QThreadPool &pool()
{
    static QThreadPool threads;
    return threads;
}

JobResult runCaught(const Job &job, QPromise<JobResult> &promise)
{
    try {
        return job(promise);
    } catch (const files::FileError &error) {
        return {Failure{error.number(), error.description()}};
    } catch (const db::DbError &error) {
        return {Failure{error.number(), error.description()}};
    } catch (const std::exception &error) {
        return {Failure{files::Other, QString::fromLocal8Bit(error.what())}};
    }
}

} // namespace

bool Worker::busy()
{
    return running;
}

QFuture<JobResult> Worker::start(Job job)
{
    running = true;
    return QtConcurrent::run(&pool(), [job = std::move(job)](QPromise<JobResult> &promise) {
        const JobResult result = runCaught(job, promise);
        running = false;
        promise.addResult(result);
    });
}

void Worker::waitForDone()
{
    pool().waitForDone();
}

} // namespace recovery
