#pragma once

#include "catalogue/schema/cataloguecheck.h"

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace recovery {

struct PicturePlan;

struct Failure
{
    int number = 0; // a file error's or the store's
    QString description;
    // Set when a catalogue file was judged unfit; the description says why.
    std::optional<catalogue::CatalogueRefused::Reason> refusal;
};

struct JobResult
{
    std::optional<Failure> failure;
    int total = 0;                           // pictures named by the entries
    int missing = 0;                         // of them not copied, refused ones included
    QStringList missed;                      // the pictures not copied, those refused with why
    QStringList keptBeside;                  // restored beside a different file that was kept
    std::shared_ptr<const PicturePlan> plan; // what a picture restore will do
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
