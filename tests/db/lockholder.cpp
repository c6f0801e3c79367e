// Holds a catalogue open from a second process until its standard input closes or
// receives a line: lockholder PATH shared|exclusive|writing|committing|committing-briefly|emptying
// [PASSWORD]
// "writing" holds an open write transaction, as a process in the middle of an update does;
// "committing" holds the file's write lock that keeps out even readers, as a commit does;
// "committing-briefly" takes the same lock and lets go of it 300 ms after the first line it
// receives, as a commit that ends while another process waits for it;
// "emptying" deletes every entry as the cleanup does, with a cache so small that the changes
// reach the file before the commit, and waits there to be killed.
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 3)
        return 2;
    db::OpenOptions options;
    options.exclusive = args.at(2) == QLatin1String("exclusive");
    if (args.size() > 3)
        options.connect = QStringLiteral(";pwd=") + args.at(3);
    try {
        const auto database = db::DbEngine::instance().openDatabase(args.at(1), options);
        if (args.at(2) == QLatin1String("writing")) {
            database->beginTrans();
            database->execute(QStringLiteral("update spotlog set Info = Info"));
        } else if (args.at(2).startsWith(QLatin1String("committing"))) {
            database->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        } else if (args.at(2) == QLatin1String("emptying")) {
            database->execute(QStringLiteral("PRAGMA secure_delete = OFF"));
            database->execute(QStringLiteral("PRAGMA cache_size = 4"));
            database->beginTrans();
            database->execute(QStringLiteral("delete from spotlog"));
        }
        out << "ready" << Qt::endl;
        QTextStream in(stdin);
        in.readLine();
        if (args.at(2) == QLatin1String("committing-briefly")) {
            QThread::msleep(300); // how long the commit takes once the other side waits
            database->execute(QStringLiteral("COMMIT"));
            in.readLine();
        }
    } catch (const db::DbError &error) {
        out << "error " << error.number() << Qt::endl;
        return 1;
    }
    return 0;
}
