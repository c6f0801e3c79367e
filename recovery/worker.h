#pragma once

#include <QFuture>
#include <QPromise>
#include <QString>
#include <functional>
#include <optional>

namespace recovery {

struct Failure
{
    int number = 0; // a file error's or the store's
    QString description;
};

struct JobResult
{
    std::optional<Failure> failure;
    int total = 0;   // pictures named by the entries
    int missing = 0; // of them not copied
};

using Job = std::function<JobResult(QPromise<JobResult> &)>;

// Runs Recovery's copies on a worker thread, one at a time.
class Worker
{
public:
    static bool busy();
    // Call only when not busy.
    static QFuture<JobResult> start(Job job);
    // Ending the program waits for the copy under way.
    static void waitForDone();
};

} // namespace recovery
