#include "cleanup.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"

namespace catalogue {

void emptyCatalogue(const QString &databasePath)
{
    const auto database = db::DbEngine::instance().openDatabase(databasePath);
    database->beginTrans();
    try {
        database->execute(QStringLiteral("delete from spotlog"));
        database->commitTrans();
    } catch (const db::DbError &) {
        try {
            database->rollback();
        } catch (const db::DbError &) {
            // The engine rolls back on its own when the commit itself failed.
        }
        throw;
    }
    database->close();
}

} // namespace catalogue
