#include "cleanup.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"

namespace catalogue {

void emptyCatalogue(const QString &databasePath)
{
    const auto database = db::DbEngine::instance().openDatabase(databasePath);
    // The engine as packaged overwrites every freed page with zeros, which puts the whole file
    // through the rollback journal (three times the time and more on a large catalogue).
    // Freed pages are left as they are, as the engine's own default does; the delete is as
    // safe from a crash, and the pages of a protected catalogue stay encrypted.
    database->execute(QStringLiteral("PRAGMA secure_delete = OFF"));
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
