#include "indexfill.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"

namespace catalogue {
namespace {

const QString Entries = QStringLiteral("spotlog");
constexpr qint64 FewestKeyedOneByOne = 256;
constexpr qint64 ShareKeyedOneByOne = 20; // one in

} // namespace

bool indexesGrownSparse(db::Database &database)
{
    const qint64 keyed = database.keyedOneByOne(Entries);
    if (keyed < FewestKeyedOneByOne)
        return false; // the open's usual answer, without counting the entries
    qint64 entries = 0;
    database.scan(QStringLiteral("select count(*) from %1").arg(Entries),
                  [&](const db::Statement &row) {
                      entries = row.int64(0);
                      return false;
                  });
    return keyed * ShareKeyedOneByOne > entries;
}

void noteIndexesMade(db::Database &database)
{
    try {
        database.restartKeyedOneByOne(Entries);
    } catch (const db::DbError &) {
    }
}

} // namespace catalogue
