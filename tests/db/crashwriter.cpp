// Adds entries to a catalogue one by one, printing each number once its Update has returned,
// until it is killed: crashwriter PATH FIRST
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    try {
        const auto database = db::DbEngine::instance().openDatabase(args.at(1));
        const auto table = database->openRecordset(QStringLiteral("spotlog"));
        for (qint64 n = args.at(2).toLongLong();; ++n) {
            table->addNew();
            table->setValue(QStringLiteral("Airline"), QStringLiteral("W%1").arg(n));
            table->setValue(QStringLiteral("Info"), QString(200, QLatin1Char('i')));
            table->update();
            std::printf("%lld\n", n);
            std::fflush(stdout);
        }
    } catch (const db::DbError &error) {
        std::printf("error %d\n", error.number());
        return 1;
    }
}
