// Orders read through case-folded keys: the order of the case-blind comparison, in a file that
// the stock sqlcipher shell checks, writes and reads alike.
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/fileinspection.h"
#include "platform/db/jettext.h"
#include "platform/db/recordset.h"
#include "tests/support/stockshell.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

const QStringList KeyedColumns = {QStringLiteral("name"), QStringLiteral("city")};
const QString Ordered = QStringLiteral("select * from t order by name, city");

// Texts that differ only by the case of a letter beyond ASCII, and their neighbours.
const QStringList Names = {
    QStringLiteral("über"),   QStringLiteral("Über"),   QStringLiteral("Uber"),
    QStringLiteral("ÜBER"),   QStringLiteral("äero"),   QStringLiteral("Äero"),
    QStringLiteral("Zürich"), QStringLiteral("zürich"), QStringLiteral("Ωmega"),
    QStringLiteral("ωmega"),  QStringLiteral("KLM"),    QStringLiteral("klm"),
    QStringLiteral(""),       QStringLiteral("Äero")};

struct Row
{
    qint64 id;
    QVariant name, city;
};

// Null first, then the case-blind text order; equal rows in the order they were added.
bool before(const Row &a, const Row &b)
{
    const auto compare = [](const QVariant &x, const QVariant &y) {
        if (x.isNull() || y.isNull())
            return int(!x.isNull()) - int(!y.isNull());
        return db::compareIgnoringCase(x.toString().toStdString(), y.toString().toStdString());
    };
    if (const int byName = compare(a.name, b.name))
        return byName < 0;
    if (const int byCity = compare(a.city, b.city))
        return byCity < 0;
    return a.id < b.id;
}

} // namespace

class SortKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        path_ = directory_.filePath(QStringLiteral("keys.db"));
        QFile::remove(path_);
        const auto database = db::DbEngine::instance().createDatabase(path_);
        database->execute(QStringLiteral("CREATE TABLE t (name TEXT COLLATE NOCASE, city TEXT "
                                         "COLLATE NOCASE, note TEXT)"));
        for (int i = 0; i < Names.size(); ++i)
            database->execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"),
                              {Names.at(i), Names.at(Names.size() - 1 - i),
                               i % 2 ? QStringLiteral("odd") : QStringLiteral("even")});
        database->execute(QStringLiteral("INSERT INTO t (city) VALUES ('Berlin')"));
        database->ensureSortKeys(QStringLiteral("t"), KeyedColumns);
        database->execute(
            QStringLiteral("CREATE INDEX t_by_name ON t_sortkeys (name_key, city_key)"));
        database->close();
    }

    void cleanup() { db::DbEngine::instance().closeAll(); }

    void ordersAsTheCaseBlindComparison()
    {
        const auto database = db::DbEngine::instance().openDatabase(path_);
        QCOMPARE(idsIn(*database, Ordered), expectedIds(*database));
        QCOMPARE(idsIn(*database,
                       QStringLiteral("select * from t where note = 'odd' order by name, city")),
                 expectedIds(*database, QStringLiteral("where note = 'odd'")));
        QCOMPARE(idsIn(*database,
                       QStringLiteral("select * from t where name = 'ÜBER' order by name, city")),
                 expectedIds(*database, QStringLiteral("where name = 'über'")));
        QCOMPARE(
            idsIn(*database, QStringLiteral("select * from t where name like '*BER*' or "
                                            "city = 'zürich' order by name, city")),
            expectedIds(*database, QStringLiteral("where name like '*ber*' or city = 'ZÜRICH'")));
        QCOMPARE(idsIn(*database, QStringLiteral("t")).size(), Names.size() + 1);
    }

    // What another program writes is keyed before the next order is read, and the file stays
    // sound for the stock shell after both have written it.
    void stockShellAgrees()
    {
        QCOMPARE(shell(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        QString script = QStringLiteral("BEGIN;\n");
        for (int i = 0; i < 400; ++i)
            script += QStringLiteral("INSERT INTO t VALUES ('%1', 'Köln', 'shell');\n")
                          .arg(Names.at(i % Names.size()));
        script += QStringLiteral("UPDATE t SET name = 'aaa' WHERE rowid = 2;\n"
                                 "DELETE FROM t WHERE rowid = 3;\nCOMMIT;\n");
        shell(script);

        {
            const auto database = db::DbEngine::instance().openDatabase(path_);
            const QList<qint64> ids = idsIn(*database, Ordered);
            QCOMPARE(ids.size(), Names.size() + 1 + 400 - 1);
            QCOMPARE(ids, expectedIds(*database)); // the renamed row too
            database->close();
        }
        QCOMPARE(shell(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        // über, Über and ÜBER: once each at first, 29 times each from the shell, one renamed.
        QCOMPARE(shell(QStringLiteral("SELECT count(*) FROM t_sortkeys WHERE name_key = 'über';")),
                 QStringLiteral("89"));
    }

    // Keys that cannot be brought up to date are not used: the order is read without them.
    void readOnlyFileWithRowsNotYetKeyed()
    {
        shell(QStringLiteral("INSERT INTO t VALUES ('ÄERO', 'x', 'shell');"));
        db::OpenOptions options;
        options.readOnly = true;
        const auto database = db::DbEngine::instance().openDatabase(path_, options);
        const QList<qint64> ids = idsIn(*database, Ordered);
        QCOMPARE(ids.size(), Names.size() + 2);
        QCOMPARE(ids, expectedIds(*database));
    }

    // Rows appended by a program that first dropped the triggers are found at the next open.
    void rowsAddedWithoutTheTriggersAreKeyedAtOpen()
    {
        shell(QStringLiteral("DROP TRIGGER t_sortkeys_insert;\n"
                             "INSERT INTO t VALUES ('aardvark', NULL, 'shell');"));
        const auto database = db::DbEngine::instance().openDatabase(path_);
        database->ensureSortKeys(QStringLiteral("t"), KeyedColumns);
        const QList<qint64> ids = idsIn(*database, Ordered);
        QCOMPARE(ids, expectedIds(*database));
        QCOMPARE(ids.at(2), Names.size() + 2); // after the nameless row and the empty name
    }

    // The marking triggers are ours only in their exact text; one of the same name that does
    // something else is stored code like any other.
    void ownTriggersAreNotStoredCode()
    {
        QVERIFY(db::inspectFile(path_, {}, db::InspectionDepth::Schema).code.isEmpty());
        shell(QStringLiteral("DROP TRIGGER t_sortkeys_delete;\n"
                             "CREATE TRIGGER t_sortkeys_delete AFTER DELETE ON t BEGIN "
                             "DELETE FROM t; END;"));
        const db::FileInspection inspection =
            db::inspectFile(path_, {}, db::InspectionDepth::Schema);
        QCOMPARE(inspection.code.size(), 1);
        QCOMPARE(inspection.code.first().name, QStringLiteral("t_sortkeys_delete"));
    }

    void orderClausesReadThroughTheKeys_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("filter");
        const QString byName = QStringLiteral(" order by t_sortkeys.name_key");
        QTest::newRow("whole table")
            << QStringLiteral("select * from t order by name, city; ") << true
            << QStringLiteral("select entry from t_sortkeys order by t_sortkeys.name_key, "
                              "t_sortkeys.city_key")
            << QString();
        QTest::newRow("table order") << QStringLiteral("t") << true
                                     << QStringLiteral("select entry from t_sortkeys") << QString();
        QTest::newRow("filter, qualified, descending")
            << QStringLiteral("select * from t where note like '*order by*' order by t.name desc")
            << true
            << QStringLiteral("select entry from t_sortkeys") + byName + QStringLiteral(" desc")
            << QStringLiteral("select rowid from t where note like '*order by*'");
        QTest::newRow("equality with a keyed column")
            << QStringLiteral("select * from t where t.City = 'ÜBER''S'order by name;") << true
            << QStringLiteral("select entry from t_sortkeys where city_key = 'über''s'") + byName
            << QString();
        QTest::newRow("LIKE and IS NULL on keyed columns")
            << QStringLiteral("select * from t where Name like '*ÖL*' or (city is null) order by "
                              "name")
            << true
            << QStringLiteral("select entry from t_sortkeys where name_key like '*öl*' or "
                              "(city_key is null)") +
                   byName
            << QString();
        QTest::newRow("a number") << QStringLiteral("select * from t where name = 5 order by name")
                                  << true << QStringLiteral("select entry from t_sortkeys") + byName
                                  << QStringLiteral("select rowid from t where name = 5");
        QTest::newRow("equality with another column")
            << QStringLiteral("select * from t where note = 'x' order by name") << true
            << QStringLiteral("select entry from t_sortkeys") + byName
            << QStringLiteral("select rowid from t where note = 'x'");
        QTest::newRow("a column without a key")
            << QStringLiteral("select * from t order by name, note") << false << QString()
            << QString();
        QTest::newRow("an expression") << QStringLiteral("select * from t order by length(name)")
                                       << false << QString() << QString();
        QTest::newRow("filter without order") << QStringLiteral("select * from t where name = 'x'")
                                              << false << QString() << QString();
    }

    void orderClausesReadThroughTheKeys()
    {
        QFETCH(QString, source);
        QFETCH(bool, keyed);
        QFETCH(QString, ids);
        QFETCH(QString, filter);
        const auto read =
            db::SourcePlan::analyse(source, db::RecordsetType::Dynaset).keyedRead(KeyedColumns);
        QCOMPARE(read.has_value(), keyed);
        if (read) {
            QCOMPARE(read->ids, ids);
            QCOMPARE(read->filter, filter);
        }
    }

private:
    QString shell(const QString &script)
    {
        const StockShellRun run = runStockShell(path_, script);
        if (!run.succeeded)
            qFatal("the stock shell failed: %s", qPrintable(run.errors));
        return run.output;
    }

    static QList<qint64> idsIn(db::Database &database, const QString &source)
    {
        const auto rows = database.openRecordset(source);
        QList<qint64> ids;
        for (; !rows->eof(); rows->moveNext())
            ids << rows->bookmark();
        return ids;
    }

    static QList<qint64> expectedIds(db::Database &database, const QString &where = {})
    {
        std::vector<Row> rows;
        database.scan(QStringLiteral("select rowid, name, city from t ") + where,
                      [&](const db::Statement &row) {
                          rows.push_back({row.int64(0), row.value(1), row.value(2)});
                          return true;
                      });
        std::sort(rows.begin(), rows.end(), before);
        QList<qint64> ids;
        for (const Row &row : rows)
            ids << row.id;
        return ids;
    }

    QTemporaryDir directory_;
    QString path_;
};

QTEST_GUILESS_MAIN(SortKeysTest)
#include "tst_sortkeys.moc"
