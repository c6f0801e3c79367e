// The engine runs the catalogue's fixed SQL texts as they stand, with the classic engine's
// text semantics, and keeps values from ever becoming SQL.
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/sortorders.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlquote.h"
#include "tests/support/testcatalogue.h"

#include <QTest>

namespace {

// Builds one catalogue row as a map from column name to value. Registration is derived from the
// type, so "Fokker 70" gets "R-Fokker 70", and SlideBox is "7" in every row made here. Without the
// last two arguments, Pic and PicLoc are invalid variants, which is how a row without a picture is
// given.
QVariantMap entry(const QString &airline, const QString &country, const QString &type,
                  const QVariant &pic = {}, const QVariant &picLoc = {})
{
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), country},
            {QStringLiteral("Type"), type},
            {QStringLiteral("Registration"), QStringLiteral("R-") + type},
            {QStringLiteral("Pic"), pic},
            {QStringLiteral("PicLoc"), picLoc},
            {QStringLiteral("SlideBox"), QStringLiteral("7")}};
}

// Collects one column in the recordset's own row order, addressing rows by index, so callers can
// check both which rows came back and their sequence. An empty recordset gives an empty list.
QStringList column(db::Recordset &recordset, const QString &name)
{
    QStringList values;
    for (qint64 i = 0; i < recordset.recordCount(); ++i)
        values << recordset.valueAt(i, recordset.fieldIndex(name)).toString();
    return values;
}

// Starts without a space on purpose of the texts below: several append it straight after a closing
// quote, giving "Pic = 'x'order by Airline", and the engine has to accept that spelling as it
// stands.
const QString DefaultOrder =
    QStringLiteral("order by Airline,Country,Type,Registration,Construction,Location");

// Each value holds something that SQL or a pattern would treat as syntax: quotes, a statement
// separator, a comment start, wildcards, or a whole condition. They must stay distinct even when
// letter case is ignored, because valuesStayData expects exactly one row for each.
const QStringList HostileValues = {
    QStringLiteral("O'Neill"),
    QStringLiteral("Say \"Hi\""),
    QStringLiteral("a;b"),
    QStringLiteral("--x"),
    QStringLiteral("*"),
    QStringLiteral("100%"),
    QStringLiteral("x' or '1'='1"),
    QStringLiteral("; drop table spotlog; --"),
};

} // namespace

class JetSqlTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        catalogue_ = std::make_unique<TestCatalogue>();
        // The expected counts below all depend on these five rows. Two airlines contain "klm" in
        // different case, one airline and country pair appears in two spellings that differ only
        // in case, two rows have a picture, and Lufthansa has no country. Adding or changing a row
        // means recounting the expectations.
        catalogue_->insert({
            entry(QStringLiteral("KLM"), QStringLiteral("Netherlands"),
                  QStringLiteral("Boeing 747-406"), QStringLiteral("x"),
                  QStringLiteral("/p/demo001.jpg")),
            entry(QStringLiteral("klm cityhopper"), QStringLiteral("Netherlands"),
                  QStringLiteral("Fokker 70")),
            entry(QStringLiteral("Aeroméxico"), QStringLiteral("México"),
                  QStringLiteral("DC-10-30"), QStringLiteral("x"),
                  QStringLiteral("/p/demo002.jpg")),
            entry(QStringLiteral("AEROMÉXICO"), QStringLiteral("MÉXICO"),
                  QStringLiteral("Boeing 767")),
            entry(QStringLiteral("Lufthansa"), QString(), QStringLiteral("Airbus A340")),
        });
        database_ = catalogue_->open();
    }

    // Releases the database before the catalogue it was opened from. Qt Test also calls this after
    // a failed check, so the next run still starts fresh.
    void cleanup()
    {
        database_.reset();
        catalogue_.reset();
    }

    void fixedTexts_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        const QString order = DefaultOrder;

        QTest::newRow("all records") << QStringLiteral("select * from spotlog ") + order << 5;
        QTest::newRow("linked pictures")
            << QStringLiteral("select * from spotlog where Pic = 'x'") + order +
                   QStringLiteral("; ")
            << 2;
        QTest::newRow("search Airline")
            << QStringLiteral("select * from spotlog where Airline  like '*KLM*' ") + order +
                   QStringLiteral("; ")
            << 2;
        QTest::newRow("search other column")
            << QStringLiteral("select * from spotlog where Country  like '*méxico*'") + order +
                   QStringLiteral("; ")
            << 2;
        QTest::newRow("query builder, one row")
            << QStringLiteral("select * from spotlog where Type  like '*747*'") + order +
                   QStringLiteral("; ")
            << 1;
        QTest::newRow("query builder, two rows")
            << QStringLiteral(
                   "select * from spotlog where Airline  like '*klm*'And Country = 'NETHERLANDS'")
            << 2;
        // And must bind tighter than Or. No row is both "klm" and in country "x", so only the Or
        // branch counts, and "Fokker 70" is the one type containing "70". Grouping the Or first
        // would demand airline "klm" as well and find nothing.
        QTest::newRow("query builder, three rows")
            << QStringLiteral("select * from spotlog where Airline  = 'klm'And Country = 'x' Or "
                              "Type like '*70*'")
            << 1;
        QTest::newRow("order by Country")
            << QStringLiteral("select * from spotlog order by "
                              "Country,Airline,Type,Registration,Construction,Location")
            << 5;
        QTest::newRow("order by DateM")
            << QStringLiteral("select * from spotlog order by "
                              "DateM,Airline,Country,Type,Registration,Construction,Location")
            << 5;
        QTest::newRow("order by SlideBox")
            << QStringLiteral("select * from spotlog order by "
                              "SlideBox,Airline,Country,Type,Registration,Construction,Location")
            << 5;
        // Distinct folds case too: the two spellings of Aeroméxico collapse into one, so five rows
        // give four airlines.
        QTest::newRow("distinct airlines")
            << QStringLiteral("select distinct airline from spotlog where airline<>''") << 4;
        // The missing country of Lufthansa is left out by the condition and the two spellings of
        // México count once, which leaves Netherlands and México.
        QTest::newRow("distinct countries")
            << QStringLiteral("select distinct country from spotlog where country<>''") << 2;
        QTest::newRow("distinct types")
            << QStringLiteral("select distinct type from spotlog where type<>''") << 5;
        QTest::newRow("pictures linked")
            << QStringLiteral("select * from spotlog where Pic = 'x'") << 2;
        QTest::newRow("picture list")
            << QStringLiteral("SELECT SPOTLOG.PicLoc, SPOTLOG.Airline, SPOTLOG.Type, "
                              "SPOTLOG.Registration FROM SPOTLOG;")
            << 5;
        // The expected 1 is the number of result rows, since an aggregate without grouping yields
        // a single row whatever it counts. The counted value itself is checked in
        // unusedPictureCountIgnoresCase.
        QTest::newRow("unused picture count")
            << QStringLiteral(
                   "SELECT COUNT(PicLoc) AS Summe FROM spotlog WHERE PicLoc like '/P/DEMO001.JPG'")
            << 1;
    }

    void fixedTexts()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        const auto recordset = database_->openRecordset(sql);
        QCOMPARE(recordset->recordCount(), rows);
    }

    // Each window's typed query is shown as its fixed text, and the store, running the query
    // from its parts (through the order keys once the file has them), finds exactly the rows of
    // that text, in the same order.
    void typedQueriesMatchTheirTexts()
    {
        using catalogue::CatalogueQuery;
        // Builds one line of the query builder. The first line passes an empty join, as there is
        // nothing before it to combine with.
        const auto row = [](const QString &join, const QString &column, const QString &comparison,
                            const QString &value) {
            return CatalogueQuery::Condition{join, column, comparison, value};
        };
        // The texts are compared character by character, so their uneven spacing is part of the
        // expectation: the Airline search has a space before "order by", the other searches have
        // none. A builder query with one condition ends with the default order and "; ", while
        // those with two or three conditions end right after the last value. The O'Neill case
        // shows the quote doubled in the text though the condition holds it single.
        const std::pair<CatalogueQuery, QString> cases[] = {
            {CatalogueQuery::allRecords(), QStringLiteral("select * from spotlog ") + DefaultOrder},
            {CatalogueQuery::linkedPictures(),
             QStringLiteral("select * from spotlog where Pic = 'x'") + DefaultOrder +
                 QStringLiteral("; ")},
            {CatalogueQuery::search(QStringLiteral("Airline"), QStringLiteral("*KLM*")),
             QStringLiteral("select * from spotlog where Airline  like '*KLM*' ") + DefaultOrder +
                 QStringLiteral("; ")},
            {CatalogueQuery::search(QStringLiteral("Country"), QStringLiteral("*méxico*")),
             QStringLiteral("select * from spotlog where Country  like '*méxico*'") + DefaultOrder +
                 QStringLiteral("; ")},
            {CatalogueQuery::search(QStringLiteral("SlideBox"), QStringLiteral("*7*")),
             QStringLiteral("select * from spotlog where SlideBox  like '*7*'") + DefaultOrder +
                 QStringLiteral("; ")},
            {CatalogueQuery::builder({row({}, QStringLiteral("Type"), QStringLiteral("like"),
                                          QStringLiteral("*747*"))}),
             QStringLiteral("select * from spotlog where Type  like '*747*'") + DefaultOrder +
                 QStringLiteral("; ")},
            {CatalogueQuery::builder({row({}, QStringLiteral("Airline"), QStringLiteral("like"),
                                          QStringLiteral("*klm*")),
                                      row(QStringLiteral("And"), QStringLiteral("Country"),
                                          QStringLiteral("="), QStringLiteral("NETHERLANDS"))}),
             QStringLiteral(
                 "select * from spotlog where Airline  like '*klm*'And Country = 'NETHERLANDS'")},
            {CatalogueQuery::builder(
                 {row({}, QStringLiteral("Airline"), QStringLiteral("="), QStringLiteral("klm")),
                  row(QStringLiteral("And"), QStringLiteral("Country"), QStringLiteral("="),
                      QStringLiteral("x")),
                  row(QStringLiteral("Or"), QStringLiteral("Type"), QStringLiteral("LIKE"),
                      QStringLiteral("*70*"))}),
             QStringLiteral("select * from spotlog where Airline  = 'klm'And Country = 'x' Or "
                            "Type LIKE '*70*'")},
            {CatalogueQuery::builder({row({}, QStringLiteral("Airline"), QStringLiteral("="),
                                          QStringLiteral("O'Neill"))}),
             QStringLiteral("select * from spotlog where Airline  = 'O''Neill'") + DefaultOrder +
                 QStringLiteral("; ")},
            {CatalogueQuery::ordered(*catalogue::findSortOrder(QStringLiteral("Date Taken"))),
             QStringLiteral("select * from spotlog order by "
                            "DateM,Airline,Country,Type,Registration,Construction,Location")},
        };
        // The plain pass has to come first: ensureIndexes changes the database that both passes
        // share, so after it the state without keys is gone for the rest of this test.
        for (const bool keyed : {false, true}) {
            if (keyed)
                catalogue::ensureIndexes(*database_);
            for (const auto &[query, text] : cases) {
                QCOMPARE(query.text(), text);
                const auto typed = database_->openRecordset(query.select());
                const auto fromText = database_->openRecordset(text);
                // Comparing the counts first keeps the loop below within both recordsets, because
                // a failed QCOMPARE leaves the function. Rows are then matched by position, so the
                // same rows in another sequence fail as well.
                QCOMPARE(typed->recordCount(), fromText->recordCount());
                for (qint64 i = 0; i < typed->recordCount(); ++i) {
                    for (int field = 0; field < typed->fieldCount(); ++field)
                        QCOMPARE(typed->valueAt(i, field), fromText->valueAt(i, field));
                }
            }
        }
    }

    void unusedPictureCountIgnoresCase()
    {
        // The pattern has no wildcard, so it must match the whole stored path "/p/demo001.jpg",
        // and does so only if case is ignored. The other picture path and the three rows without
        // one are not counted, hence 1.
        const auto recordset = database_->openRecordset(QStringLiteral(
            "SELECT COUNT(PicLoc) AS Summe FROM spotlog WHERE PicLoc like '/P/DEMO001.JPG'"));
        QCOMPARE(recordset->value(QStringLiteral("Summe")).toInt(), 1);
    }

    void equalityIgnoresCase()
    {
        // Equality takes the whole value, so 'klm' finds "KLM" but not "klm cityhopper". The
        // México check needs folding beyond ASCII: with only A to Z folded, "MÉXICO" would be
        // missed and the count would be 1.
        QCOMPARE(
            database_->openRecordset(QStringLiteral("select * from spotlog where Airline = 'klm'"))
                ->recordCount(),
            1);
        QCOMPARE(
            database_
                ->openRecordset(QStringLiteral("select * from spotlog where Country = 'méxico'"))
                ->recordCount(),
            2);
    }

    void orderIgnoresCase()
    {
        const auto recordset =
            database_->openRecordset(catalogue::CatalogueQuery::allRecords().select());
        const QStringList airlines = column(*recordset, QStringLiteral("Airline"));
        // Plain byte order would put "klm cityhopper" after "Lufthansa", as lower-case letters
        // follow all capitals there. This check also comes before the at() calls because mid(2)
        // gives an empty list when there are too few rows, so the test fails here instead of
        // reading past the end.
        QCOMPARE(airlines.mid(2),
                 (QStringList{QStringLiteral("KLM"), QStringLiteral("klm cityhopper"),
                              QStringLiteral("Lufthansa")}));
        // The two spellings tie on airline and country, so a later sort column decides between
        // them. Folding both keeps this check independent of which one comes first.
        QCOMPARE(airlines.at(0).toCaseFolded(), QStringLiteral("aeroméxico"));
        QCOMPARE(airlines.at(1).toCaseFolded(), QStringLiteral("aeroméxico"));
    }

    void addedTextColumnsIgnoreCase()
    {
        // Uses its own catalogue, whose layout lacks PicLoc, because the column must be added to
        // an existing table for this test. It has to ignore case just like the text columns that
        // were there from the start.
        TestCatalogue legacy(CatalogueRecipe{.layout = catalogue::Layout::WithoutPicLoc});
        legacy.insert({{{QStringLiteral("Airline"), QStringLiteral("KLM")}}});
        const auto database = legacy.open();
        database->addTextColumn(QStringLiteral("Spotlog"), QStringLiteral("PicLoc"), 255);
        // The doubled backslashes are C++ escapes; the SQL holds single ones, which count as
        // ordinary characters. Without a where clause the update reaches every row, here the only
        // one.
        database->execute(QStringLiteral("update spotlog set PicLoc = 'C:\\Slides\\ABC.JPG'"));
        QCOMPARE(database
                     ->openRecordset(QStringLiteral(
                         "select * from spotlog where PicLoc = 'c:\\slides\\abc.jpg'"))
                     ->recordCount(),
                 1);
        QCOMPARE(
            database
                ->openRecordset(QStringLiteral(
                    "select distinct PicLoc from spotlog where PicLoc = 'C:\\SLIDES\\abc.jpg'"))
                ->recordCount(),
            1);
        // The contains call is case-sensitive, so this also checks that the column keeps the
        // spelling it was added with.
        QVERIFY(database->fieldNames(QStringLiteral("spotlog")).contains(QStringLiteral("PicLoc")));
    }

    void valuesStayData()
    {
        QList<QVariantMap> hostile;
        for (const QString &value : HostileValues)
            hostile << entry(value, QStringLiteral("Nowhere"), QStringLiteral("T"));
        // The rows are inserted while database_ is already open, so the queries below also rely on
        // that open database seeing them.
        catalogue_->insert(hostile);
        const qint64 total = 5 + HostileValues.size();

        for (const QString &value : HostileValues) {
            const QString literal = db::quotedText(value);
            const auto equal =
                database_->openRecordset(QStringLiteral("select * from spotlog where Airline = '") +
                                         literal + QStringLiteral("'"));
            QCOMPARE(column(*equal, QStringLiteral("Airline")), QStringList{value});

            // The order of the two calls matters. likeLiteral first turns the value into a pattern
            // that matches only itself, then quotedText makes that pattern fit between SQL quotes.
            // For "*", leaving out the first step would match all 13 rows instead of one.
            const auto like = database_->openRecordset(
                QStringLiteral("select * from spotlog where Airline  like '") +
                db::quotedText(db::likeLiteral(value)) + QStringLiteral("'") + DefaultOrder +
                QStringLiteral("; "));
            QCOMPARE(column(*like, QStringLiteral("Airline")), QStringList{value});

            // Here the value never enters the SQL text: it is handed over separately for the
            // question mark, so no quoting is applied to it.
            const auto bound =
                database_->openRecordset(QStringLiteral("select * from spotlog where Airline = ?"),
                                         db::RecordsetType::Dynaset, {value});
            QCOMPARE(column(*bound, QStringLiteral("Airline")), QStringList{value});

            const auto all =
                database_->openRecordset(catalogue::CatalogueQuery::allRecords().select());
            all->findFirst({{.column = QStringLiteral("Airline"), .value = value}});
            // A match has to be confirmed before the value is read, since value() reads the
            // current record and would say nothing about the search if none was found.
            QVERIFY(!all->noMatch());
            QCOMPARE(all->value(QStringLiteral("Airline")).toString(), value);
        }
        // The table still exists with 5 + 8 = 13 rows, so the value containing a drop statement
        // was only ever stored and compared.
        QCOMPARE(database_->openRecordset(QStringLiteral("spotlog"))->recordCount(), total);
    }

    // Names holding the quote character, or the other one, stay one name each wherever the
    // store writes them: tables, added columns, field lists, typed selects and orders.
    void namesHoldingQuotesStayNames()
    {
        const QString table = QStringLiteral("odd`table \"x\"");
        const QStringList names = {QStringLiteral("grave`name"), QStringLiteral("say \"hi\""),
                                   QStringLiteral("``")};
        QCOMPARE(db::quotedName(names.first()), QStringLiteral("`grave``name`"));
        database_->execute(QStringLiteral("create table %1 (%2 text)")
                               .arg(db::quotedName(table), db::quotedName(names.at(0))));
        database_->addTextColumn(table, names.at(1), 20);
        database_->addTextColumn(table, names.at(2), 20);
        QCOMPARE(database_->fieldNames(table), names);
        database_->execute(QStringLiteral("insert into %1 values ('a', 'b', 'c'), ('z', 'y', 'x')")
                               .arg(db::quotedName(table)));

        db::Select select = db::Select::wholeTable(table);
        select.columns = {names.at(2), names.at(0)};
        select.where = {{.column = names.at(1), .value = QStringLiteral("y")}};
        select.orderBy = db::Select::ascending({names.at(0)});
        const auto found = database_->openRecordset(select);
        QCOMPARE(found->recordCount(), 1);
        QCOMPARE(found->value(names.at(2)).toString(), QStringLiteral("x"));
        QCOMPARE(found->value(names.at(0)).toString(), QStringLiteral("z"));
    }

    void secondStatementIsRefused()
    {
        // A closing "; " alone is accepted, as the fixed texts show. What is refused is anything
        // that follows it, even when, as in the second text, that statement ends in "; " itself.
        for (const QString &sql :
             {QStringLiteral("select * from spotlog; drop table spotlog"),
              QStringLiteral("select * from spotlog where Airline = 'x'; delete from spotlog; ")}) {
            try {
                database_->openRecordset(sql);
                QFAIL("a second statement ran");
            } catch (const db::DbError &error) {
                // Checking the number tells this refusal apart from other database errors, such as
                // a syntax error in the first statement.
                QCOMPARE(error.number(), int(db::CharactersAfterEnd));
            }
        }
        // The refusal must come before anything takes effect: the table is still there and neither
        // the drop nor the delete touched its five rows.
        QCOMPARE(database_->openRecordset(QStringLiteral("spotlog"))->recordCount(), 5);
    }

private:
    // Declared before database_, so that if cleanup did not run, destruction in reverse order
    // would still release the database first.
    std::unique_ptr<TestCatalogue> catalogue_;
    std::shared_ptr<db::Database> database_;
};

// Creates a QCoreApplication without any GUI. The moc include below is needed because a class with
// Q_OBJECT is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(JetSqlTest)
#include "tst_jetsql.moc"
