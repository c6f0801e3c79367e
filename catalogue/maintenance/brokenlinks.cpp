#include "brokenlinks.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/picturefile.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"

#include <QElapsedTimer>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace catalogue {
namespace {

// The walk reads only the paths; the few entries whose file is missing are read again whole
// for their report blocks. So the reading side keeps ahead of the file system's.
const db::Select WalkSource{.table = QStringLiteral("spotlog"),
                            .columns = {column::PicLoc},
                            .orderBy = db::Select::ascending(DefaultOrderColumns)};
const QString BlockSource = QStringLiteral(
    "select rowid, PicLoc, Airline, Country, Type, Registration from spotlog where rowid in (%1)");
constexpr int BlockFields = 5;
constexpr size_t BatchRows = 2048;
constexpr size_t BatchesAhead = 4;

struct Batch
{
    std::vector<qint64> keys;
    std::vector<QString> paths;
    std::vector<char> missing;
};

// The report blocks of these entries, in the order of the keys; an entry removed since it was
// walked has none.
std::vector<BrokenLink> reportBlocks(db::Database &database, const std::vector<qint64> &keys)
{
    std::unordered_map<qint64, QStringList> blocks;
    database.scanIds(BlockSource, keys, [&](const db::Statement &row) {
        QStringList lines{QStringLiteral("Broken Link Found in:")};
        for (int field = 1; field <= BlockFields; ++field) {
            if (!row.isNull(field))
                lines << row.value(field).toString();
        }
        lines << QString();
        blocks.emplace(row.int64(0), std::move(lines));
    });
    std::vector<BrokenLink> links;
    for (const qint64 key : keys) {
        if (const auto found = blocks.find(key); found != blocks.end())
            links.push_back({key, std::move(found->second)});
    }
    return links;
}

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
                const QString &path = batch->paths[i];
                batch->missing[i] = !path.isEmpty() && !entryPictureExists(path);
            }
            checked.push(std::move(batch));
        }
        checked.push(std::nullopt);
    });
    std::shared_ptr<db::Database> database;
    QElapsedTimer clock;
    clock.start();
    const auto take = [&](const Batch &batch) {
        std::vector<qint64> broken;
        for (size_t i = 0; i < batch.keys.size(); ++i) {
            if (batch.missing[i])
                broken.push_back(batch.keys[i]);
        }
        for (BrokenLink &link : reportBlocks(*database, broken)) {
            pending.found.push_back(std::move(link));
            ++outcome.broken;
        }
        outcome.walked += qint64(batch.keys.size());
        if (clock.elapsed() >= 100) { // at most ten reports a second
            clock.restart();
            pending.done = outcome.walked;
            report(std::exchange(pending, {{}, pending.total, {}}));
        }
    };
    try {
        database = db::DbEngine::instance().openDatabase(databasePath);
        const auto entries = database->openRecordset(WalkSource);
        pending.total = entries->recordCount();
        Batch batch;
        for (; !entries->eof(); entries->moveNext()) {
            if (cancel) {
                outcome.cancelled = true;
                break;
            }
            batch.keys.push_back(entries->bookmark());
            batch.paths.push_back(entries->value(0).toString());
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
    } catch (const db::DbError &error) {
        outcome.error = error;
    }
    // The checker ends whatever happened; after a failure its batches are not taken.
    toCheck.push(std::nullopt);
    while (std::optional<Batch> done = checked.pop()) {
        try {
            if (!outcome.error)
                take(*done);
        } catch (const db::DbError &error) {
            outcome.error = error;
        }
    }
    checker.join();
    if (database)
        database->close();
    pending.done = outcome.walked;
    report(std::move(pending));
    return outcome;
}

} // namespace catalogue
