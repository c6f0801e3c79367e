#include "brokenlinks.h"

#include "catalogue/schema/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "shared/programdirectory.h"

#include <QElapsedTimer>
#include <array>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace catalogue {
namespace {

const QString WalkSource =
    QStringLiteral("select PicLoc, Airline, Country, Type, Registration from spotlog ") +
    DefaultOrder;
constexpr int Fields = 5;
constexpr size_t BatchRows = 2048;
constexpr size_t BatchesAhead = 4;

struct Batch
{
    std::vector<qint64> keys;
    std::vector<std::array<QVariant, Fields>> values;
    std::vector<char> missing;
};

// Batches in order between the thread that reads the catalogue and the one that asks the
// file system, so reading and asking overlap; at most a few batches wait at a time.
class Queue
{
public:
    explicit Queue(size_t capacity) : capacity_(capacity) {}

    void push(std::optional<Batch> batch)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return items_.size() < capacity_; });
        items_.push_back(std::move(batch));
        changed_.notify_all();
    }

    std::optional<Batch> pop()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !items_.empty(); });
        std::optional<Batch> batch = std::move(items_.front());
        items_.pop_front();
        changed_.notify_all();
        return batch;
    }

    // A finished batch if one is there; does not wait.
    bool tryPop(Batch &batch)
    {
        std::lock_guard lock(mutex_);
        if (items_.empty())
            return false;
        batch = std::move(*items_.front());
        items_.pop_front();
        changed_.notify_all();
        return true;
    }

private:
    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::optional<Batch>> items_;
};

} // namespace

WalkOutcome walkBrokenLinks(const QString &databasePath, const std::atomic_bool &cancel,
                            const std::function<void(WalkProgress)> &report)
{
    WalkOutcome outcome;
    WalkProgress pending;
    // Only the reader's side is bounded: the reader drains the checked side between its
    // pushes, and a bound on both could leave each thread waiting for the other.
    Queue toCheck(BatchesAhead), checked(std::numeric_limits<size_t>::max());
    std::thread checker([&] {
        while (std::optional<Batch> batch = toCheck.pop()) {
            batch->missing.resize(batch->keys.size());
            for (size_t i = 0; i < batch->keys.size(); ++i) {
                const QString path = batch->values[i][0].toString();
                batch->missing[i] = !path.isEmpty() && !shared::fileExists(path);
            }
            checked.push(std::move(batch));
        }
        checked.push(std::nullopt);
    });
    QElapsedTimer clock;
    clock.start();
    const auto take = [&](Batch &batch) {
        for (size_t i = 0; i < batch.keys.size(); ++i) {
            ++outcome.walked;
            if (!batch.missing[i])
                continue;
            BrokenLink link{batch.keys[i], {QStringLiteral("Broken Link Found in:")}};
            for (const QVariant &value : batch.values[i]) {
                if (!value.isNull())
                    link.lines << value.toString();
            }
            link.lines << QString();
            pending.found.push_back(std::move(link));
            ++outcome.broken;
        }
        if (clock.elapsed() >= 100) { // at most ten reports a second
            clock.restart();
            pending.done = outcome.walked;
            report(std::exchange(pending, {{}, pending.total, {}}));
        }
    };
    try {
        const auto database = db::DbEngine::instance().openDatabase(databasePath);
        const auto entries = database->openRecordset(WalkSource, db::RecordsetType::Dynaset);
        pending.total = entries->recordCount();
        Batch batch;
        for (; !entries->eof(); entries->moveNext()) {
            if (cancel) {
                outcome.cancelled = true;
                break;
            }
            batch.keys.push_back(entries->bookmark());
            auto &values = batch.values.emplace_back();
            for (int field = 0; field < Fields; ++field)
                values[size_t(field)] = entries->value(field);
            if (batch.keys.size() == BatchRows) {
                toCheck.push(std::exchange(batch, {}));
                Batch done;
                while (checked.tryPop(done))
                    take(done);
            }
        }
        if (!batch.keys.empty())
            toCheck.push(std::move(batch));
        entries->close();
        database->close();
    } catch (const db::DbError &error) {
        outcome.error = error;
    }
    toCheck.push(std::nullopt);
    while (std::optional<Batch> done = checked.pop())
        take(*done);
    checker.join();
    pending.done = outcome.walked;
    report(std::move(pending));
    return outcome;
}

} // namespace catalogue
