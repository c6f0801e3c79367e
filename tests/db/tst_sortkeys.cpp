// Orders read through case-folded keys: the order of the case-blind comparison, in a file that
// the stock sqlcipher shell checks, writes and reads alike.
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/fileinspection.h"
#include "platform/db/jettext.h"
#include "platform/db/keyedread.h"
#include "platform/db/ranks.h"
#include "platform/db/recordset.h"
#include "tests/support/stockshell.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <random>

namespace {

// A ranked key and a plain one.
const db::sortkeys::Keys KeyedColumns = {{.column = QStringLiteral("name"), .ranked = true},
                                         {.column = QStringLiteral("city")}};
using Condition = db::Select::Condition;
constexpr auto Like = db::Select::Comparison::Like;
constexpr auto Or = db::Select::Join::Or;
constexpr auto SameSpelling = db::Select::Comparison::SameSpelling;
constexpr auto Date = db::KeyKind::Date;

// Builds a select over t ordered by name and city, the two keyed columns, so that the tests using
// it differ in their filter alone.
db::Select ordered(std::vector<Condition> where = {})
{
    return {.table = QStringLiteral("t"),
            .where = std::move(where),
            .orderBy = db::Select::ascending({QStringLiteral("name"), QStringLiteral("city")})};
}

const db::Select Ordered = ordered();

// Texts that differ only by the case of a letter beyond ASCII, and their neighbours.
const QStringList Names = {
    QStringLiteral("über"),   QStringLiteral("Über"),   QStringLiteral("Uber"),
    QStringLiteral("ÜBER"),   QStringLiteral("äero"),   QStringLiteral("Äero"),
    QStringLiteral("Zürich"), QStringLiteral("zürich"), QStringLiteral("Ωmega"),
    QStringLiteral("ωmega"),  QStringLiteral("KLM"),    QStringLiteral("klm"),
    QStringLiteral(""),       QStringLiteral("Äero")};

// The texts stay QVariants because a null name sorts apart from an empty one, and a plain QString
// comparison could not tell the two.
struct Row
{
    qint64 id;
    QVariant name, city;
};

// Null first, then the case-blind text order; equal rows in the order they were added.
bool before(const Row &a, const Row &b)
{
    // Gives a negative, zero or positive number. With a null on either side the presence flags are
    // subtracted: null against text is 0 - 1 = -1, null against null is 0.
    const auto compare = [](const QVariant &x, const QVariant &y) {
        if (x.isNull() || y.isNull())
            return int(!x.isNull()) - int(!y.isNull());
        return db::compareIgnoringCase(x.toString().toStdString(), y.toString().toStdString());
    };
    if (const int byName = compare(a.name, b.name))
        return byName < 0;
    if (const int byCity = compare(a.city, b.city))
        return byCity < 0;
    // The id makes the order total. std::sort does not keep equal elements in place, so without it
    // rows with the same name and city could come out either way round.
    return a.id < b.id;
}

} // namespace

class SortKeysTest : public QObject
{
    Q_OBJECT

private slots:
    // Leaves a closed file with 15 rows in t, their keys, and an index on the keys.
    void init()
    {
        // The same path serves every test, so the file of the previous one has to go first.
        path_ = directory_.filePath(QStringLiteral("keys.db"));
        QFile::remove(path_);
        const auto database = db::DbEngine::instance().createDatabase(path_);
        database->execute(QStringLiteral("CREATE TABLE t (name TEXT COLLATE NOCASE, city TEXT "
                                         "COLLATE NOCASE, note TEXT)"));
        // Row i gets rowid i + 1 and takes its city from the other end of the list: rowid 1 is
        // "über" in "Äero". The note follows the index, so the rows marked "odd" have even rowids.
        for (int i = 0; i < Names.size(); ++i)
            database->execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"),
                              {Names.at(i), Names.at(Names.size() - 1 - i),
                               i % 2 ? QStringLiteral("odd") : QStringLiteral("even")});
        // Rowid 15 has neither name nor note, which gives each order a null to place.
        database->execute(QStringLiteral("INSERT INTO t (city) VALUES ('Berlin')"));
        // Called after the inserts, so it must key rows that are already there. It also has to
        // come before the index, which is built on the t_sortkeys table it creates.
        database->ensureSortKeys(QStringLiteral("t"), KeyedColumns);
        database->execute(
            QStringLiteral("CREATE INDEX t_by_name ON t_sortkeys (name_rank, city_key)"));
        // Closed so that the shell or the next opening starts from a finished file.
        database->close();
    }

    // Closes whatever the engine still has open, also after a failed check, so that init can
    // delete the file and create it again.
    void cleanup() { db::DbEngine::instance().closeAll(); }

    // Each filter is written once as a select and once as SQL on t, mostly in a different case,
    // and both must give the same ids in the same order.
    void ordersAsTheCaseBlindComparison()
    {
        const auto database = db::DbEngine::instance().openDatabase(path_);
        QCOMPARE(idsIn(*database, Ordered), expectedIds(*database));
        // Here the filter is on note, which has no key, while the order still uses the keyed
        // columns.
        QCOMPARE(idsIn(*database, ordered({{.column = QStringLiteral("note"),
                                            .value = QStringLiteral("odd")}})),
                 expectedIds(*database, QStringLiteral("where note = 'odd'")));
        QCOMPARE(idsIn(*database, ordered({{.column = QStringLiteral("name"),
                                            .value = QStringLiteral("ÜBER")}})),
                 expectedIds(*database, QStringLiteral("where name = 'über'")));
        // The alternatives lie in two different keyed columns, one ranked and one plain, and rows
        // matching both must appear once.
        QCOMPARE(
            idsIn(*database, ordered({{.column = QStringLiteral("name"),
                                       .comparison = Like,
                                       .value = QStringLiteral("*BER*")},
                                      {.join = Or,
                                       .column = QStringLiteral("city"),
                                       .value = QStringLiteral("zürich")}})),
            expectedIds(*database, QStringLiteral("where name like '*ber*' or city = 'ZÜRICH'")));
        // Without an order only the number of rows is checked: the 14 names and the nameless row.
        QCOMPARE(idsIn(*database, db::Select::wholeTable(QStringLiteral("t"))).size(),
                 Names.size() + 1);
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
        // Names new to the ranks, between those known and beyond them.
        for (const char *name : {"Ubera", "übe", "Ä", "zz", "ΩMEGAS", "a", "ZÜRICHER"})
            script += QStringLiteral("INSERT INTO t VALUES ('%1', NULL, 'shell');\n")
                          .arg(QString::fromUtf8(name));
        script += QStringLiteral("UPDATE t SET name = 'aaa' WHERE rowid = 2;\n"
                                 "DELETE FROM t WHERE rowid = 3;\nCOMMIT;\n");
        shell(script);

        {
            const auto database = db::DbEngine::instance().openDatabase(path_);
            const QList<qint64> ids = idsIn(*database, Ordered);
            QCOMPARE(ids.size(), Names.size() + 1 + 400 + 7 - 1);
            QCOMPARE(ids, expectedIds(*database)); // the renamed row too
            database->close();
        }
        QCOMPARE(shell(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        // über, Über and ÜBER: once each at first, 29 times each from the shell, one renamed.
        QCOMPARE(shell(QStringLiteral("SELECT count(*) FROM t_sortkeys WHERE name_rank = (SELECT "
                                      "rank FROM t_sortkeys_ranks WHERE key = 'über');")),
                 QStringLiteral("89"));
    }

    // Ranks keep the order of their keys whatever another program writes: texts between those
    // ranked, numbers (before every text) and blobs (after).
    void ranksFollowTheirKeys()
    {
        shell(QStringLiteral("INSERT INTO t (name) VALUES (42), (-7.5), (x'00ff'), ('Übera'), "
                             "('0'), (x'01'), (42), ('über'), ('äeroa'), ('ÿ');"));
        const auto database = db::DbEngine::instance().openDatabase(path_);
        idsIn(*database, Ordered); // keys the new rows
        const QString byRank = QStringLiteral("select entry from t_sortkeys order by name_rank, "
                                              "entry");
        const QString byKey = QStringLiteral("select rowid from t order by textkey(name), rowid");
        QCOMPARE(column(*database, byRank), column(*database, byKey));
        // One rank per key.
        QCOMPARE(column(*database, QStringLiteral("select count(distinct name_rank) from "
                                                  "t_sortkeys")),
                 column(*database, QStringLiteral("select count(distinct textkey(name)) from t")));
        // A filter on the ranked column finds what the same filter on the table finds.
        const db::Select numbersToo = ordered(
            {{.column = QStringLiteral("name"), .comparison = Like, .value = QStringLiteral("4*")},
             {.join = Or, .column = QStringLiteral("name"), .value = QStringLiteral("ÜBERA")}});
        QCOMPARE(idsIn(*database, numbersToo),
                 column(*database,
                        QStringLiteral("select entry from t_sortkeys where entry in "
                                       "(select rowid from t where name like '4*' or "
                                       "name = 'übera') order by name_rank, city_key, entry")));
        QCOMPARE(idsIn(*database, numbersToo).size(), 3);
    }

    // Any number of ranks fit between two, in any order of insertion, and stay short when made
    // all at once.
    void ranksFitBetweenAnyTwo()
    {
        // A fixed seed, so that a failure can be repeated.
        std::mt19937 random(11);
        std::vector<std::string> ranks = db::ranks::evenlySpread(50);
        QVERIFY(std::is_sorted(ranks.begin(), ranks.end()));
        // Two rounds out of three insert at place 1. The new rank becomes the upper neighbour of
        // the next one there, so the same gap keeps narrowing; the other rounds pick any place,
        // both ends included.
        for (int i = 0; i < 5000; ++i) {
            // Mostly at one place, where ranks grow longest.
            const size_t place =
                i % 3 ? 1 : std::uniform_int_distribution<size_t>(0, ranks.size())(random);
            // At place 0 the empty text stands for no lower bound, since it sorts before every
            // rank. After the last rank there is no upper bound, which is passed as nullopt
            // because no text could stand for it.
            const std::string lower = place == 0 ? std::string() : ranks[place - 1];
            const std::optional<std::string_view> upper =
                place == ranks.size() ? std::nullopt
                                      : std::optional<std::string_view>(ranks[place]);
            const std::string rank = db::ranks::between(lower, upper);
            QVERIFY2(lower < rank && (!upper || rank < *upper), rank.c_str());
            // "0" is the lowest digit, so nothing made of these digits fits between "a" and "a0".
            // A rank ending in it could leave no room below itself for a later one.
            QVERIFY(rank.back() != '0');
            // Has to follow the checks: upper is a view into an element of ranks, and the
            // insertion moves or reallocates the elements.
            ranks.insert(ranks.begin() + std::ptrdiff_t(place), rank);
        }
        // Ranks from a file that another program changed: anything comes back, but a rank.
        for (const auto &[lower, upper] : {std::pair<std::string, std::string>{"~~", "!"},
                                           {"zzzz", "0"},
                                           {"\xff", ""},
                                           {"a", "a"},
                                           {"b0", "b"}}) {
            // These bounds are in the wrong order, equal, or hold characters that are not digits
            // of a rank, so there may be nothing between them. Only the form of the result is
            // checked, not its place.
            const std::string rank = db::ranks::between(lower, upper);
            QVERIFY(!rank.empty());
            // Besides the 62 digits the stray characters of the bounds are accepted, as the result
            // may carry over part of a bound.
            QVERIFY(rank.find_first_not_of(
                        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                        "~!\xff") == std::string::npos);
        }
        // Count and the length of the longest rank.
        const std::pair<size_t, size_t> spreads[] = {{1, 1},    {61, 1},   {62, 2},
                                                     {3843, 2}, {3844, 3}, {1'000'000, 4}};
        // With 62 digits and no rank ending in "0", one character gives 61 ranks and two give 62 ×
        // 61 = 3782 more, 3843 in all. In general n characters reach 62^n - 1, so 3844 needs a
        // third, and a million, being above 238327, a fourth.
        for (const auto &[count, length] : spreads) {
            const std::vector<std::string> spread = db::ranks::evenlySpread(count);
            QCOMPARE(spread.size(), count);
            // Looks for a neighbour that is not greater than the one before it. Finding none
            // proves the ranks strictly ascending, where std::is_sorted would let duplicates pass.
            QVERIFY(std::adjacent_find(spread.begin(), spread.end(), std::greater_equal<>()) ==
                    spread.end());
            QVERIFY(std::none_of(spread.begin(), spread.end(),
                                 [](const std::string &rank) { return rank.back() == '0'; }));
            // The longest rank must have exactly this length, so a spread that wastes characters
            // fails too.
            QCOMPARE(std::max_element(spread.begin(), spread.end(),
                                      [](auto &a, auto &b) { return a.size() < b.size(); })
                         ->size(),
                     length);
        }
    }

    // Ranks made one after another at the same place, the everyday case of a new latest date or
    // a new first airline, grow with the logarithm of their number.
    void ranksStayShortWhereTheyAreAdded()
    {
        enum class Moving { Lower, Upper };
        struct Case
        {
            std::string lower;
            std::optional<std::string> upper;
            Moving moving;
            int count;
            size_t longest;
        };
        const std::string last = db::ranks::evenlySpread(300).back();
        const std::string first = db::ranks::evenlySpread(300).front();
        const Case cases[] = {
            {last, std::nullopt, Moving::Lower, 10'000, 5}, // later and later dates
            {"", first, Moving::Upper, 10'000, 5},          // airlines sorting first
            {"a", "b", Moving::Lower, 1'000, 4},            // just above the last one made
            {"a", "b", Moving::Upper, 600, 13},             // just below the last one made
        };
        for (const Case &each : cases) {
            std::string lower = each.lower;
            std::optional<std::string> upper = each.upper;
            size_t longest = 0;
            for (int i = 0; i < each.count; ++i) {
                const std::string rank = db::ranks::between(lower, upper);
                QVERIFY2(lower < rank && (!upper || rank < *upper), rank.c_str());
                QVERIFY(rank.back() != '0');
                longest = std::max(longest, rank.size());
                (each.moving == Moving::Lower ? lower : upper.emplace()) = rank;
            }
            QVERIFY2(longest <= each.longest, qPrintable(QString::number(longest)));
        }
    }

    // The keys are a cache of the rows: whatever another program does to the keys and their
    // ranks, no row is left out of an order or a search, neither at once nor after the next
    // open, which makes them again where they cannot be mended.
    void keysChangedByAnotherProgramHideNoRow_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("key row deleted") << "DELETE FROM t_sortkeys WHERE entry = 10;";
        QTest::newRow("key row deleted, its guard dropped first")
            << "DROP TRIGGER t_sortkeys_keys_deleted; DELETE FROM t_sortkeys WHERE entry = 10;";
        QTest::newRow("key row changed") << "UPDATE t_sortkeys SET name_rank = 'zzzz' WHERE "
                                            "entry = 3;";
        QTest::newRow("key row of no row") << "INSERT INTO t_sortkeys (entry) VALUES (999);";
        QTest::newRow("rank deleted, then a row of its key added")
            << "DELETE FROM t_sortkeys_ranks WHERE key = 'über';"
               "INSERT INTO t VALUES ('Über', 'x', 'shell');";
        QTest::newRow("rank changed") << "UPDATE t_sortkeys_ranks SET rank = '0' WHERE key = "
                                         "'klm';";
        QTest::newRow("half the key rows deleted") << "DELETE FROM t_sortkeys WHERE entry % 2 = 0;";
        QTest::newRow("half the key rows deleted, their guard dropped first")
            << "DROP TRIGGER t_sortkeys_keys_deleted; DELETE FROM t_sortkeys WHERE entry % 2 = 0;";
        QTest::newRow("half the ranks deleted, then rows of their keys added")
            << "DELETE FROM t_sortkeys_ranks WHERE rank < (SELECT rank FROM "
               "t_sortkeys_ranks ORDER BY rank LIMIT 1 OFFSET (SELECT count(*) / 2 FROM "
               "t_sortkeys_ranks));"
               "INSERT INTO t SELECT name, 'again', 'shell' FROM t WHERE name IS NOT NULL;";
    }

    void keysChangedByAnotherProgramHideNoRow()
    {
        QFETCH(QString, script);
        shell(script);
        const db::Select sameName =
            ordered({{.column = QStringLiteral("name"), .value = QStringLiteral("ÜBER")}});
        const auto database = db::DbEngine::instance().openDatabase(path_);
        for (const bool opened : {false, true}) {
            if (opened) // the next start
                database->ensureSortKeys(QStringLiteral("t"), KeyedColumns);
            const QList<qint64> all = expectedIds(*database);
            if (opened || !QByteArray(QTest::currentDataTag()).contains("guard"))
                QCOMPARE(idsIn(*database, Ordered), all);
            QCOMPARE(idsIn(*database, sameName),
                     expectedIds(*database, QStringLiteral("where name = 'über'")));
        }
        QCOMPARE(column(*database, QStringLiteral("select count(*) from t_sortkeys")),
                 column(*database, QStringLiteral("select count(*) from t")));
    }

    // A write that fails (the disk full) leaves no row out of a read: neither a row that could
    // not be stored nor the keying of rows another program added, which fails the same way.
    void readAfterAFailedWriteShowsEveryRow()
    {
        const auto database = db::DbEngine::instance().openDatabase(path_);
        const QList<qint64> pages = column(*database, QStringLiteral("PRAGMA page_count"));
        database->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages.first()));
        const QList<qint64> before = expectedIds(*database);
        QVERIFY_THROWS_EXCEPTION(
            db::DbError,
            database->execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"),
                              {QString(200'000, u'x'), QStringLiteral("big"), QVariant()}));
        QCOMPARE(idsIn(*database, Ordered), before);

        // Rows added elsewhere are marked for keying; keying them at the read fails.
        QString script = QStringLiteral("BEGIN;");
        for (int i = 0; i < 500; ++i)
            script += QStringLiteral("INSERT INTO t VALUES ('added %1', 'a city of some length "
                                     "%1', NULL);")
                          .arg(i);
        database->close();
        db::DbEngine::instance().closeAll();
        shell(script + QStringLiteral("COMMIT;"));
        const auto reopened = db::DbEngine::instance().openDatabase(path_);
        const QList<qint64> grown = column(*reopened, QStringLiteral("PRAGMA page_count"));
        reopened->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(grown.first()));
        QCOMPARE(idsIn(*reopened, Ordered), expectedIds(*reopened));
        QCOMPARE(expectedIds(*reopened).size(), before.size() + 500);
    }

    // Keys are made in one transaction: when the disk fills up while they are made, the keys
    // are as they were before (none, or keys that miss rows), and every row is still read.
    void keyingThatFailsLeavesTheEarlierKeys()
    {
        for (const bool keyedBefore : {false, true}) {
            if (!keyedBefore)
                shell(QStringLiteral("DROP TABLE t_sortkeys; DROP TABLE t_sortkeys_marked;"));
            // Many rows the keys do not hold yet, added with the marking trigger dropped.
            QString script = QStringLiteral("DROP TRIGGER IF EXISTS t_sortkeys_insert; BEGIN;");
            for (int i = 0; i < 2000; ++i)
                script += QStringLiteral("INSERT INTO t VALUES ('name %1', 'a city of some "
                                         "length %1', NULL);")
                              .arg(i);
            shell(script + QStringLiteral("COMMIT;"));
            const auto database = db::DbEngine::instance().openDatabase(path_);
            const QList<qint64> pages = column(*database, QStringLiteral("PRAGMA page_count"));
            database->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages.first()));
            bool failed = false;
            try {
                database->ensureSortKeys(QStringLiteral("t"), KeyedColumns);
            } catch (const db::DbError &) {
                failed = true;
            }
            QVERIFY(failed);
            QCOMPARE(idsIn(*database, Ordered), expectedIds(*database));
            QCOMPARE(column(*database, QStringLiteral("select count(*) from sqlite_master where "
                                                      "name = 't_sortkeys'")),
                     QList<qint64>{keyedBefore});
            if (keyedBefore)
                QCOMPARE(column(*database, QStringLiteral("select count(*) from t_sortkeys")),
                         QList<qint64>{Names.size() + 1});
            database->close();
            db::DbEngine::instance().closeAll();
            init();
        }
    }

    // Ranks made one after another in one gap grow; past a few characters the column is
    // ranked afresh at the next open.
    void longRanksAreSpreadAgainAtOpen()
    {
        // Each name sorts just before the one added before it.
        QString script = QStringLiteral("BEGIN;");
        for (int i = 1; i <= 600; ++i)
            script += QStringLiteral("INSERT INTO t (name) VALUES ('%1b');")
                          .arg(QString(i, QLatin1Char('a')));
        shell(script + QStringLiteral("COMMIT;"));
        const QString longest = QStringLiteral("select max(length(rank)) from t_sortkeys_ranks");
        const auto database = db::DbEngine::instance().openDatabase(path_);
        QCOMPARE(idsIn(*database, Ordered), expectedIds(*database));
        QVERIFY(column(*database, longest).first() > 6);
        database->ensureSortKeys(QStringLiteral("t"), KeyedColumns);
        QVERIFY(column(*database, longest).first() <= 6);
        QCOMPARE(idsIn(*database, Ordered), expectedIds(*database));
    }

    // Keys that cannot be brought up to date are not used: the order is read without them.
    void readOnlyFileWithRowsNotYetKeyed()
    {
        // The row is written by the shell after the keys were last brought up to date, and the
        // read-only opening below cannot write the missing key.
        shell(QStringLiteral("INSERT INTO t VALUES ('ÄERO', 'x', 'shell');"));
        db::OpenOptions options;
        options.readOnly = true;
        const auto database = db::DbEngine::instance().openDatabase(path_, options);
        const QList<qint64> ids = idsIn(*database, Ordered);
        // The 15 rows of init and the new one. An order read from the outdated keys would lack it.
        QCOMPARE(ids.size(), Names.size() + 2);
        QCOMPARE(ids, expectedIds(*database));
    }

    // Rows appended by a program that first dropped the triggers are found at the next open.
    void rowsAddedWithoutTheTriggersAreKeyedAtOpen()
    {
        // With the trigger gone, nothing marks the new row when it goes in.
        shell(QStringLiteral("DROP TRIGGER t_sortkeys_insert;\n"
                             "INSERT INTO t VALUES ('aardvark', NULL, 'shell');"));
        const auto database = db::DbEngine::instance().openDatabase(path_);
        // Asks for the same keys as init did; the read that follows must include the row although
        // no trigger announced it.
        database->ensureSortKeys(QStringLiteral("t"), KeyedColumns);
        const QList<qint64> ids = idsIn(*database, Ordered);
        QCOMPARE(ids, expectedIds(*database));
        // Rowid 16, the row just added, stands third.
        QCOMPARE(ids.at(2), Names.size() + 2); // after the nameless row and the empty name
    }

    // The marking triggers are ours only in their exact text; one of the same name that does
    // something else is stored code like any other.
    void ownTriggersAreNotStoredCode()
    {
        // The file already has the triggers made along with its keys, and none of them may be
        // reported.
        QVERIFY(db::inspectFile(path_, {}, db::InspectionDepth::Schema).code.isEmpty());
        shell(QStringLiteral("DROP TRIGGER t_sortkeys_delete;\n"
                             "CREATE TRIGGER t_sortkeys_delete AFTER DELETE ON t BEGIN "
                             "DELETE FROM t; END;"));
        const db::FileInspection inspection =
            db::inspectFile(path_, {}, db::InspectionDepth::Schema);
        // Exactly one entry: the replaced trigger is reported, while those left as they were still
        // are not.
        QCOMPARE(inspection.code.size(), 1);
        QCOMPARE(inspection.code.first().name, QStringLiteral("t_sortkeys_delete"));
    }

    // Dates order as dates and registrations match however they are spelt, through the keys
    // (rows the stock shell adds included) and without them, alike.
    void datesAndSpellingsWithAndWithoutKeys()
    {
        const QString path = directory_.filePath(QStringLiteral("dates.db"));
        QFile::remove(path);
        const db::sortkeys::Keys keys = {{QStringLiteral("reg"), db::KeyKind::Spelling},
                                         {QStringLiteral("taken"), Date}};
        {
            const auto database = db::DbEngine::instance().createDatabase(path);
            database->execute(QStringLiteral("CREATE TABLE d (reg TEXT, taken TEXT)"));
            database->ensureSortKeys(QStringLiteral("d"), keys);
            database->close();
        }
        // One or two digits, any of - / . as separator, an ISO date, a two-digit year, texts
        // that are no date (a 31st of April, words), an empty text and a null; times of a day
        // after a date, and an hour that no day has.
        const StockShellRun added = runStockShell(
            path, QStringLiteral("INSERT INTO d VALUES ('PH-BUA', '12-05-2019'), "
                                 "('ph bua', '3/1/2020'), ('PHBUA', 'summer 1998'), "
                                 "('PH-BUB', '1.12.1999'), ('phbua', '31-04-2019'), "
                                 "('PH BUA', '2019-05-11'), ('D-AIMA', ''), ('D-AIMA', NULL), "
                                 "('PH-BUA', '9-5-19'), ('PH-BUA', '02-01-2020'), "
                                 "('PH-BUC', '12-05-2019 14:30'), "
                                 "('PH-BUC', '12-05-2019 9:05:30'), "
                                 "('PH-BUC', '12-05-2019 24:00');"));
        QVERIFY2(added.succeeded, qPrintable(added.errors));
        const db::Select byDate{.table = QStringLiteral("d"),
                                .orderBy = {{.key = {QStringLiteral("taken"), Date}}}};
        db::Select sameRegistration = byDate;
        sameRegistration.where = {{.column = QStringLiteral("reg"),
                                   .comparison = SameSpelling,
                                   .value = QStringLiteral("Ph-Bua")}};
        sameRegistration.orderBy.front().descending = true;
        // Null first, then the dates, then the other texts as texts; descending turns it round.
        // Read day first, then month first.
        const struct
        {
            QString locale;
            QList<qint64> dateOrder, registrationLatestFirst;
        } readings[] = {{QStringLiteral("en_GB"),
                         {8, 4, 9, 6, 1, 12, 11, 10, 2, 7, 13, 5, 3},
                         {3, 5, 2, 10, 1, 6, 9}},
                        {QStringLiteral("en_US"),
                         {8, 4, 6, 9, 1, 12, 11, 10, 2, 7, 13, 5, 3},
                         {3, 5, 2, 10, 1, 9, 6}}};
        checkInEachLocale(path, QStringLiteral("d"), keys, {readings[0].locale, readings[1].locale},
                          [&](db::Database &database, qsizetype i) {
                              QCOMPARE(idsIn(database, byDate), readings[i].dateOrder);
                              QCOMPARE(idsIn(database, sameRegistration),
                                       readings[i].registrationLatestFirst);
                          });
    }

    // Names order as the user's language reads them, ranked or not, through the keys and
    // without them alike: accented letters with their base letters (in Swedish Ö after Z, and
    // ü as y),
    // letter case ignored. Keys made in one language are made again in another, and a search
    // still matches the text case-blind.
    void namesOrderAsTheLanguageReadsThem()
    {
        const QString path = directory_.filePath(QStringLiteral("names.db"));
        QFile::remove(path);
        const QStringList names = {QStringLiteral("Zimbabwe"),      QStringLiteral("Österreich"),
                                   QStringLiteral("Málaga"),        QStringLiteral("zürich"),
                                   QStringLiteral("Île de France"), QStringLiteral("Oman"),
                                   QStringLiteral("Ibiza"),         QStringLiteral("Paris"),
                                   QStringLiteral("Manchester"),    QStringLiteral("Zurich"),
                                   QStringLiteral("Zwolle")};
        const db::sortkeys::Keys keys = {
            {.column = QStringLiteral("country"), .kind = db::KeyKind::Name, .ranked = true},
            {.column = QStringLiteral("place"), .kind = db::KeyKind::Name}};
        {
            const auto database = db::DbEngine::instance().createDatabase(path);
            database->execute(QStringLiteral("CREATE TABLE n (country TEXT, place TEXT)"));
            for (const QString &name : names)
                database->execute(QStringLiteral("INSERT INTO n VALUES (?, ?)"), {name, name});
            database->close();
        }
        const auto namesIn = [&](db::Database &database, const db::Select &select) {
            QStringList out;
            for (const qint64 id : idsIn(database, select))
                out << names.at(id - 1);
            return out;
        };
        const auto byName = [](const QString &column) {
            return db::Select{.table = QStringLiteral("n"),
                              .orderBy = {{.key = {.column = column, .kind = db::KeyKind::Name}}}};
        };
        db::Select startingWithO = byName(QStringLiteral("country"));
        startingWithO.where = {{.column = QStringLiteral("country"),
                                .comparison = Like,
                                .value = QStringLiteral("ö*")}};
        const struct
        {
            QString locale;
            QStringList order;
        } languages[] = {
            {QStringLiteral("de_DE"),
             {QStringLiteral("Ibiza"), QStringLiteral("Île de France"), QStringLiteral("Málaga"),
              QStringLiteral("Manchester"), QStringLiteral("Oman"), QStringLiteral("Österreich"),
              QStringLiteral("Paris"), QStringLiteral("Zimbabwe"), QStringLiteral("Zurich"),
              QStringLiteral("zürich"), QStringLiteral("Zwolle")}},
            {QStringLiteral("sv_SE"),
             {QStringLiteral("Ibiza"), QStringLiteral("Île de France"), QStringLiteral("Málaga"),
              QStringLiteral("Manchester"), QStringLiteral("Oman"), QStringLiteral("Paris"),
              QStringLiteral("Zimbabwe"), QStringLiteral("Zurich"), QStringLiteral("Zwolle"),
              QStringLiteral("zürich"), QStringLiteral("Österreich")}}};
        checkInEachLocale(
            path, QStringLiteral("n"), keys, {languages[0].locale, languages[1].locale},
            [&](db::Database &database, qsizetype i) {
                for (const QString &column : {QStringLiteral("country"), QStringLiteral("place")})
                    QCOMPARE(namesIn(database, byName(column)), languages[i].order);
                QCOMPARE(namesIn(database, startingWithO),
                         QStringList{QStringLiteral("Österreich")});
            });
    }

    // Every Unicode hyphen and dash a registration may be typed or pasted with is ignored like
    // "-", whichever side of the comparison it is on.
    void everyHyphenIsIgnoredInSpellings_data()
    {
        QTest::addColumn<QChar>("hyphen");
        for (char16_t hyphen = u'\u2010'; hyphen <= u'\u2015'; ++hyphen)
            QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(int(hyphen), 4, 16)))
                << QChar(hyphen);
    }

    void everyHyphenIsIgnoredInSpellings()
    {
        QFETCH(QChar, hyphen);
        const QString path = directory_.filePath(QStringLiteral("hyphens.db"));
        QFile::remove(path);
        {
            const auto database = db::DbEngine::instance().createDatabase(path);
            database->execute(QStringLiteral("CREATE TABLE r (reg TEXT)"));
            database->ensureSortKeys(QStringLiteral("r"),
                                     {{QStringLiteral("reg"), db::KeyKind::Spelling}});
            for (const QString &reg :
                 {QStringLiteral("PH") + hyphen + QStringLiteral("BUA"), QStringLiteral("PHBUA"),
                  QStringLiteral("PH") + hyphen + QStringLiteral("BUB")})
                database->execute(QStringLiteral("INSERT INTO r VALUES (?)"), {reg});
            database->close();
        }
        for (const bool withKeys : {true, false}) {
            const auto database = db::DbEngine::instance().openDatabase(path);
            if (!withKeys)
                database->execute(QStringLiteral("DROP TABLE r_sortkeys"));
            const auto sameAs = [&](const QString &value) {
                QList<qint64> ids = idsIn(*database, {.table = QStringLiteral("r"),
                                                      .where = {{.column = QStringLiteral("reg"),
                                                                 .comparison = SameSpelling,
                                                                 .value = value}}});
                std::sort(ids.begin(), ids.end());
                return ids;
            };
            QCOMPARE(sameAs(QStringLiteral("ph bua")), (QList<qint64>{1, 2}));
            QCOMPARE(sameAs(QStringLiteral("Ph") + hyphen + QStringLiteral("Bua")),
                     (QList<qint64>{1, 2}));
            database->close();
        }
    }

    // Which selects the keys serve, and how: orders of keyed columns from the keys' index, a
    // filter of keyed columns against texts on the keys with the texts folded, any other filter
    // on the table.
    void selectsReadThroughTheKeys()
    {
        // The order most cases share. Name is ranked and so read through name_rank, while city is
        // ordered by its key directly.
        const QString byName = QStringLiteral("select entry from `t_sortkeys` order by "
                                              "`name_rank`, `city_key`");
        // Beginning of the filter used when the conditions cannot be answered from the keys: ids
        // then gives the order, and filter the rows of the table that count.
        const QString tableRows = QStringLiteral("select `t`.rowid from `t`");
        // Adds a spelling key for name and a date key for city to the two of the file. Name gets
        // no date key, which is why ordering it by date must give no keyed read.
        db::sortkeys::Keys ReadKeys = KeyedColumns;
        ReadKeys.push_back({QStringLiteral("name"), db::KeyKind::Spelling});
        ReadKeys.push_back({QStringLiteral("city"), Date});
        struct Case
        {
            db::Select select;
            // Empty where the keys do not serve the select and it has to be read from the table.
            std::optional<db::KeyedRead> read;
        };
        // Conditions on keyed columns go into ids with their texts folded: "ÜBER'S" is bound as
        // "über's", and "Ph- Bua" as "phbua" for the spelling. For the ranked name the text is
        // looked up among the ranks first. The number 5 is no text, so that condition stays a
        // filter on the table, as does the one on note, whose value is bound unfolded. An order
        // that includes the unkeyed note, or a filter without any order, gets no keyed read.
        const Case cases[] = {
            {Ordered, db::KeyedRead{.ids = byName}},
            {db::Select::wholeTable(QStringLiteral("t")),
             db::KeyedRead{.ids = QStringLiteral("select entry from `t_sortkeys`")}},
            {ordered({{.column = QStringLiteral("City"), .value = QStringLiteral("ÜBER'S")}}),
             db::KeyedRead{.ids = QStringLiteral("select entry from `t_sortkeys` where "
                                                 "`city_key` = ? order by `name_rank`, "
                                                 "`city_key`"),
                           .idValues = {QStringLiteral("über's")}}},
            {ordered(
                 {{.column = QStringLiteral("name"),
                   .comparison = Like,
                   .value = QStringLiteral("*ÖL*")},
                  {.join = Or, .column = QStringLiteral("city"), .value = QStringLiteral("X")}}),
             db::KeyedRead{.ids = QStringLiteral("select entry from `t_sortkeys` where "
                                                 "`name_rank` in (select rank from "
                                                 "`t_sortkeys_ranks` where key_column = ? and "
                                                 "key like ?) or `city_key` = ? "
                                                 "order by `name_rank`, `city_key`"),
                           .idValues = {QStringLiteral("name_key"), QStringLiteral("*öl*"),
                                        QStringLiteral("x")}}},
            {ordered({{.column = QStringLiteral("name"), .value = QStringLiteral("ÜBER")}}),
             db::KeyedRead{.ids = QStringLiteral("select entry from `t_sortkeys` where "
                                                 "`name_rank` in (select rank from "
                                                 "`t_sortkeys_ranks` where key_column = ? and "
                                                 "key = ?) order by `name_rank`, `city_key`"),
                           .idValues = {QStringLiteral("name_key"), QStringLiteral("über")}}},
            {ordered({{.column = QStringLiteral("note"),
                       .comparison = Like,
                       .value = QStringLiteral("*order by*")}}),
             db::KeyedRead{.ids = byName,
                           .filter = tableRows + QStringLiteral(" where `note` like ?"),
                           .filterValues = {QStringLiteral("*order by*")}}},
            {ordered({{.column = QStringLiteral("name"), .value = 5}}),
             db::KeyedRead{.ids = byName,
                           .filter = tableRows + QStringLiteral(" where `name` = ?"),
                           .filterValues = {5}}},
            {{.table = QStringLiteral("t"),
              .orderBy = db::Select::ascending({QStringLiteral("name"), QStringLiteral("note")})},
             std::nullopt},
            {{.table = QStringLiteral("t"),
              .orderBy = {{.key = {.column = QStringLiteral("name")}, .descending = true},
                          {.key = {.column = QStringLiteral("city")}, .descending = true}}},
             db::KeyedRead{.ids = QStringLiteral("select entry from `t_sortkeys` order by "
                                                 "`name_rank` desc, `city_key` desc")}},
            {ordered({{.column = QStringLiteral("name"),
                       .comparison = SameSpelling,
                       .value = QStringLiteral("Ph- Bua")}}),
             db::KeyedRead{.ids = QStringLiteral("select entry from `t_sortkeys` where "
                                                 "`name_spelling_key` = ? order by `name_rank`, "
                                                 "`city_key`"),
                           .idValues = {QStringLiteral("phbua")}}},
            {{.table = QStringLiteral("t"), .orderBy = {{.key = {QStringLiteral("city"), Date}}}},
             db::KeyedRead{.ids = QStringLiteral("select entry from `t_sortkeys` order by "
                                                 "`city_date_key`")}},
            {{.table = QStringLiteral("t"), .orderBy = {{.key = {QStringLiteral("name"), Date}}}},
             std::nullopt},
            {{.table = QStringLiteral("t"),
              .where = {{.column = QStringLiteral("name"), .value = QStringLiteral("x")}}},
             std::nullopt},
        };
        for (const Case &each : cases) {
            const auto read = db::keyedRead(each.select, ReadKeys);
            // Must come before the details: a mismatch ends the test here, so each.read is only
            // dereferenced below when it holds a value.
            QCOMPARE(read.has_value(), each.read.has_value());
            if (read) {
                QCOMPARE(read->ids, each.read->ids);
                QCOMPARE(read->idValues, each.read->idValues);
                QCOMPARE(read->filter, each.read->filter);
                QCOMPARE(read->filterValues, each.read->filterValues);
            }
        }
    }

private:
    // Runs the script on the test file and returns what the shell prints. QVERIFY cannot be used
    // here, because it leaves with a bare return and this function has a result; a failed run
    // therefore aborts the whole program through qFatal.
    QString shell(const QString &script)
    {
        const StockShellRun run = runStockShell(path_, script);
        if (!run.succeeded)
            qFatal("the stock shell failed: %s", qPrintable(run.errors));
        return run.output;
    }

    // Opens the file in each locale in turn, as a program started there would, keys the table
    // and checks the reads of that locale through the keys, which stay to be found made by
    // other rules at the next locale. In the last the checks run again through the table alone.
    static void checkInEachLocale(const QString &path, const QString &table,
                                  const db::sortkeys::Keys &keys, const QStringList &locales,
                                  const std::function<void(db::Database &, qsizetype)> &check)
    {
        const QLocale before;
        for (qsizetype i = 0; i < locales.size() && !QTest::currentTestFailed(); ++i) {
            QLocale::setDefault(QLocale(locales.at(i)));
            const auto database = db::DbEngine::instance().openDatabase(path);
            database->ensureSortKeys(table, keys);
            check(*database, i);
            if (i == locales.size() - 1) {
                database->execute(
                    QStringLiteral("DROP TABLE %1").arg(db::sortkeys::keyTable(table)));
                check(*database, i);
            }
            database->close();
        }
        QLocale::setDefault(before);
    }

    // Walks the recordset from its first row and collects the bookmarks, which are compared with
    // rowids throughout. An empty set is at its end at once and gives an empty list.
    static QList<qint64> idsIn(db::Database &database, const db::Select &source)
    {
        const auto rows = database.openRecordset(source);
        QList<qint64> ids;
        for (; !rows->eof(); rows->moveNext())
            ids << rows->bookmark();
        return ids;
    }

    // Collects the first column of each row as integers, which serves lists of entries and single
    // counts alike. Returning true keeps the scan going to the last row.
    static QList<qint64> column(db::Database &database, const QString &sql)
    {
        QList<qint64> values;
        database.scan(sql, [&](const db::Statement &row) {
            values << row.int64(0);
            return true;
        });
        return values;
    }

    // The SQL names only t and asks for no order; the sorting is done here by before(). The where
    // text is appended as it stands, so it has to bring its own keyword.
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

    // Lives as long as the test object and then deletes its files, so both databases are shared by
    // path between tests but not between runs.
    QTemporaryDir directory_;
    QString path_;
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(SortKeysTest)
#include "tst_sortkeys.moc"
