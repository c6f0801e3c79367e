#pragma once

#include "platform/db/dberror.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace catalogue {

// One entry whose picture file is missing: its row key (for relinking later) and its report
// block, the last line of which is empty.
struct BrokenLink
{
    qint64 key = 0;
    QStringList lines;
};

struct WalkProgress
{
    qint64 done = 0;
    qint64 total = 0;
    std::vector<BrokenLink> found; // since the previous report
};

struct WalkOutcome
{
    qint64 walked = 0;
    qint64 broken = 0;
    bool cancelled = false;
    std::optional<db::DbError> error;
};

// Walks every entry of the catalogue file in the default order on a connection of its own and
// reports those whose picture path names no normal file, by the rule every picture window
// uses. An empty or null path is skipped; anything else the file system does not hold as a
// normal file, a pattern or a name it rejects included, is broken. Reports come at most ten times a
// second and once at the end.
WalkOutcome walkBrokenLinks(const QString &databasePath, const std::atomic_bool &cancel,
                            const std::function<void(WalkProgress)> &report);

} // namespace catalogue
