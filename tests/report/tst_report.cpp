// The report engine: template files, selection formulas, selection and pagination.
#include "platform/db/database.h"
#include "platform/report/reportdocument.h"
#include "platform/report/reporterror.h"
#include "platform/report/reporttemplate.h"
#include "platform/report/selectionformula.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/texts.h"

#include <QPageSize>
#include <QTest>

using namespace report;

namespace {

// The macro has to expand to a string literal, because it is joined to "/" at compile time. The
// name is then appended as it stands, so it is relative to the resources directory.
QString resource(const QString &name)
{
    return QStringLiteral(SKYFOLIO_RESOURCES "/") + name;
}

QPageLayout a4()
{
    // The margins are in points like the layout's unit: 36 points is half an inch on each side.
    // Fixing paper and margins here keeps the tests free of a printer's defaults.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                       QPageLayout::Point);
}

QVariantMap entry(const QString &airline, const QVariant &info = {})
{
    // A null airline is stored as a null QVariant, while an empty but non-null string stays a
    // string. The selection test relies on this to get an entry without an airline by passing
    // QString().
    return {{QStringLiteral("Airline"), airline.isNull() ? QVariant() : QVariant(airline)},
            {QStringLiteral("Country"), QStringLiteral("Latvia")},
            {QStringLiteral("Info"), info}};
}

// The first column of every line on every page, in order.
QStringList firstColumn(const ReportDocument &document)
{
    QStringList column;
    // Pages are numbered from 1, so the loop includes pageCount() itself.
    for (int page = 1; page <= document.pageCount(); ++page) {
        for (const LineRow &row : document.pageLines(page))
            column << row.value(0);
    }
    return column;
}

// Entries A000, A001, ... in that order.
void insertNumbered(const TestCatalogue &catalogue, int count)
{
    QList<QVariantMap> entries;
    // The number is padded to three digits, so 7 gives A007 and the order of the text is the order
    // of the numbers. This holds up to A999: A1000 would sort between A100 and A101.
    for (int i = 0; i < count; ++i)
        entries << entry(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')));
    catalogue.insert(entries);
}

// Builds a document over the catalogue's path and opens it, but lays out no page; that takes a
// call of prepare(). An empty formula selects every entry. A bad template, formula or name leaves
// here as an exception.
std::unique_ptr<ReportDocument> opened(const TestCatalogue &catalogue, const QString &templateFile,
                                       const QString &formula = {})
{
    auto document = std::make_unique<ReportDocument>(
        catalogue.path(), ReportLayout(ReportTemplate::load(resource(templateFile)), a4()),
        SelectionFormula::parse(formula));
    document->open();
    return document;
}

std::unique_ptr<ReportDocument> prepared(const TestCatalogue &catalogue,
                                         const QString &templateFile, const QString &formula = {})
{
    // The flag is const and stays false, so nothing cancels the layout and the document comes back
    // with all its pages. Tests that need the callback of prepare() start from opened() instead.
    auto document = opened(catalogue, templateFile, formula);
    const std::atomic_bool cancel = false;
    if (!document->prepare(cancel))
        return nullptr;
    return document;
}

// Gives 0 when the work ends without an error, so a comparison with the expected number also fails
// if nothing was thrown. Exceptions other than ReportError pass through.
int errorNumber(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ReportError &error) {
        return error.number();
    }
    return 0;
}

} // namespace

// QTest runs each test once for every row of the function with the same name and the suffix _data.
// Tests that need a catalogue make their own, so the entries of one test are not seen by another
// and the order of the tests does not matter.
class ReportTest : public QObject
{
    Q_OBJECT

private slots:
    void templates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QStringList>("fields");
        // The four fields that begin every template below. Further fields are appended in the
        // order in which the template has to name them.
        const QStringList acter = {QStringLiteral("Airline"), QStringLiteral("Country"),
                                   QStringLiteral("Type"), QStringLiteral("Registration")};
        const QString info = QStringLiteral("Info"), location = QStringLiteral("Location");
        // A value streamed into a row must have exactly the type its column was declared with;
        // these enumerators have the type of the orientation column.
        const auto portrait = QPageLayout::Portrait, landscape = QPageLayout::Landscape;
        QTest::newRow("actr") << "actr.rpt" << portrait << 10 << acter;
        QTest::newRow("actri") << "actri.rpt" << landscape << 10 << acter + QStringList{info};
        QTest::newRow("actrl") << "actrl.rpt" << landscape << 10 << acter + QStringList{location};
        QTest::newRow("actrli") << "actrli.rpt" << landscape << 8
                                << acter + QStringList{location, info};
        QTest::newRow("actrcl") << "actrcl.rpt" << landscape << 10
                                << acter + QStringList{QStringLiteral("Construction"), location};
        QTest::newRow("actrcli") << "actrcli.rpt" << landscape << 8
                                 << acter +
                                        QStringList{QStringLiteral("Construction"), location, info};
        QTest::newRow("summary") << "summary.rpt" << portrait << 6
                                 << acter + QStringList{location, info};
        // The names are split at the spaces, which works because no field name contains one. Ten
        // fields follow the common four, fourteen in all.
        QTest::newRow("detail") << "detail.rpt" << portrait << 10
                                << acter + QString(QStringLiteral(
                                                       "Construction Location Info PicLoc SlideBox "
                                                       "SlideTray SlidePos Pic DateM Quality"))
                                               .split(QLatin1Char(' '));
    }

    void templates()
    {
        QFETCH(QString, file);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(int, fontSize);
        QFETCH(QStringList, fields);
        const ReportTemplate tpl = ReportTemplate::load(resource(file));
        QCOMPARE(tpl.table, QStringLiteral("spotlog"));
        QCOMPARE(tpl.orientation, orientation);
        QCOMPARE(tpl.fontSize, fontSize);
        // The lists are compared element by element, so a changed order of columns fails as well
        // as a missing field.
        QCOMPARE(tpl.fieldNames(), fields);
        // Only detail.rpt is expected to be a block template; the others are laid out in columns.
        QCOMPARE(tpl.block, file == QStringLiteral("detail.rpt"));
        // The sort order is the same for every template, whether or not it shows the fields:
        // actr.rpt sorts by Construction and Location without printing them.
        QCOMPARE(tpl.order.join(QLatin1Char(',')),
                 QStringLiteral("Airline,Country,Type,Registration,Construction,Location"));
    }

    void badTemplates_data()
    {
        QTest::addColumn<QString>("text");
        // The start expected of the error's description: the name given to parse() and the line at
        // fault, counted from 1.
        QTest::addColumn<QString>("where");
        QTest::newRow("unknown key") << "table spotlog\ncolour red\n"
                                     << "bad.rpt, line 2:";
        QTest::newRow("width not a number") << "table spotlog\n\ncolumn wide Airline A\n"
                                            << "bad.rpt, line 3:";
        QTest::newRow("field not a name") << "table spotlog\ncolumn 10 Air;line A\n"
                                          << "bad.rpt, line 2:";
        // One bad name rejects the line, although Airline before it is a valid one.
        QTest::newRow("order not a name") << "table spotlog\norder Airline, 1=1\n"
                                          << "bad.rpt, line 2:";
        // Each of the two lines is valid by itself; the error is the label following a column, so
        // it is reported on the label's line.
        QTest::newRow("mixed") << "table spotlog\ncolumn 10 Airline A\nlabel Country C\n"
                               << "bad.rpt, line 3:";
        // That no field was named is known only at the end of the text, so the line expected is 3,
        // one past the two that are written.
        QTest::newRow("no fields") << "table spotlog\n# nothing\n"
                                   << "bad.rpt, line 3:";
    }

    void badTemplates()
    {
        QFETCH(QString, text);
        QFETCH(QString, where);
        try {
            ReportTemplate::parse(text, QStringLiteral("bad.rpt"));
            // Reached only if parse() accepts the text. QFAIL records the failure and leaves the
            // test, so a template that wrongly parses cannot pass.
            QFAIL("no error");
        } catch (const ReportError &error) {
            QCOMPARE(error.number(), int(BadTemplate));
            QVERIFY2(error.description().startsWith(where), qPrintable(error.description()));
        }
    }

    void missingTemplate()
    {
        QCOMPARE(errorNumber([] { ReportTemplate::load(resource(QStringLiteral("none.rpt"))); }),
                 int(TemplateNotFound));
    }

    void formulas_data()
    {
        QTest::addColumn<QString>("text");
        // An empty field marks a text that must be rejected; its pattern is then not looked at.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("panel's field formula") << "{SPOTLOG. Airline} like 'Air*' "
                                               << "Airline"
                                               << "Air*";
        QTest::newRow("linked pictures") << "{SPOTLOG. Pic} like  '*x*'"
                                         << "Pic"
                                         << "*x*";
        QTest::newRow("reset") << "{SPOTLOG.Airline} LIKE '*'"
                               << "Airline"
                               << "*";
        // Spaces around the names and the case of the operator do not matter, but the field keeps
        // the case it was written in.
        QTest::newRow("spaces, case") << " { spotlog . Type }  LiKe  'B7?7'"
                                      << "Type"
                                      << "B7?7";
        QTest::newRow("doubled quote") << "{SPOTLOG. Airline} like 'O''Neill' "
                                       << "Airline"
                                       << "O'Neill";
        // Every quote inside the literal is doubled, so the literal ends only at the last one. The
        // whole of x' or '1'='1 is text to match, not a further condition.
        QTest::newRow("quote cannot extend") << "{SPOTLOG. Airline} like 'x'' or ''1''=''1' "
                                             << "Airline"
                                             << "x' or '1'='1";
        QTest::newRow("no shape") << "{SPOTLOG. Airline} = 'x'"
                                  << ""
                                  << "";
        QTest::newRow("trailing text") << "{SPOTLOG. Airline} like 'x' or 1=1"
                                       << ""
                                       << "";
        // The single quote after O closes the literal, which leaves Neill' as trailing text.
        QTest::newRow("lone quote") << "{SPOTLOG. Airline} like 'O'Neill' "
                                    << ""
                                    << "";
        QTest::newRow("field with a space") << "{SPOTLOG. Linked Pictures} like 'x' "
                                            << ""
                                            << "";
    }

    void formulas()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, pattern);
        if (field.isEmpty()) {
            // The same number is expected for each rejected shape, whatever part of the text is
            // wrong.
            QCOMPARE(errorNumber([&] { SelectionFormula::parse(text); }), int(BadFormula));
            return;
        }
        const SelectionFormula formula = SelectionFormula::parse(text);
        QCOMPARE(formula.field(), field);
        QCOMPARE(formula.pattern(), pattern);
    }

    void wildcards_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("prefix") << "Air*"
                                << "AirBaltic" << true;
        QTest::newRow("case counts") << "Air*"
                                     << "airBaltic" << false;
        QTest::newRow("one character") << "KL?"
                                       << "KLM" << true;
        QTest::newRow("one, not two") << "KL?"
                                      << "KLMX" << false;
        QTest::newRow("no wildcard, exact") << "KLM"
                                            << "KLM" << true;
        QTest::newRow("no wildcard, longer") << "KLM"
                                             << "KLM Cityhopper" << false;
        QTest::newRow("inside") << "*x*"
                                << "x" << true;
        QTest::newRow("inside, absent") << "*x*"
                                        << "X" << false;
        QTest::newRow("star on empty") << "*"
                                       << "" << true;
        // The second star has to widen from nothing to XaY before b meets the last character; a
        // matcher that tried only the shortest run would fail.
        QTest::newRow("backtracking") << "*a*b"
                                      << "aXaYb" << true;
        // Brackets, # and % are special in some dialects of LIKE. Here they stand for themselves,
        // which the next row confirms: as a character class, [A] would match A.
        QTest::newRow("others literal") << "[A]#%"
                                        << "[A]#%" << true;
        QTest::newRow("others literal, no class") << "[A]"
                                                  << "A" << false;
    }

    void wildcards()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(SelectionFormula::wildcardMatch(pattern, text), matches);
    }

    void nullCountsAsEmpty()
    {
        const auto reset = SelectionFormula::parse(QStringLiteral("{SPOTLOG.Airline} LIKE '*'"));
        QVERIFY(reset.matches(QVariant()));
        // A null is matched as an empty text: the star alone accepts it, but the question mark
        // needs one character, so this pattern does not.
        QVERIFY(!SelectionFormula::parse(QStringLiteral("{SPOTLOG.Airline} LIKE '?*'"))
                     .matches(QVariant()));
    }

    void selection_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("airlines");
        // The expected order ignores case: by character code, airBaltic would come after O'Neill.
        // The entry without an airline comes first and is printed as an empty text.
        QTest::newRow("none") << ""
                              << texts({"", "Air France", "AirBaltic", "airBaltic", "KLM",
                                        "O'Neill"});
        // Matching, unlike sorting, heeds case, so airBaltic is left out.
        QTest::newRow("Air*") << "{SPOTLOG. Airline} like 'Air*' "
                              << texts({"Air France", "AirBaltic"});
        QTest::newRow("reset takes null")
            << "{SPOTLOG.Airline} LIKE '*'"
            << texts({"", "Air France", "AirBaltic", "airBaltic", "KLM", "O'Neill"});
        // The field is written in lower case here and still finds the column Airline.
        QTest::newRow("quoted") << "{SPOTLOG. airline} like 'O''Neill' " << texts({"O'Neill"});
        QTest::newRow("nothing") << "{SPOTLOG. Airline} like 'Z*' " << QStringList{};
    }

    void selection()
    {
        QFETCH(QString, formula);
        QFETCH(QStringList, airlines);
        TestCatalogue catalogue;
        // The entries go in out of order, so the expected lists also prove that the report sorts
        // them.
        catalogue.insert({entry(QStringLiteral("KLM")), entry(QStringLiteral("AirBaltic")),
                          entry(QStringLiteral("airBaltic")), entry(QStringLiteral("Air France")),
                          entry(QStringLiteral("O'Neill")), entry(QString())});
        const auto document = prepared(catalogue, QStringLiteral("actr.rpt"), formula);
        QCOMPARE(document->entryCount(), qint64(airlines.size()));
        QCOMPARE(document->pageCount(), 1); // headings only when nothing matches
        QCOMPARE(firstColumn(*document), airlines);
    }

    // These formulas have a valid shape and parse without error; whether the names exist is found
    // out only when the document is opened.
    void unknownNames_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("named");
        QTest::newRow("field") << "{SPOTLOG. Foo} like 'x' "
                               << "Foo";
        QTest::newRow("table") << "{OTHER. Airline} like 'x' "
                               << "OTHER";
    }

    void unknownNames()
    {
        QFETCH(QString, formula);
        QFETCH(QString, named);
        TestCatalogue catalogue;
        // Built outside the try block, so that the error caught below can come only from open().
        ReportDocument document(
            catalogue.path(),
            ReportLayout(ReportTemplate::load(resource(QStringLiteral("actr.rpt"))), a4()),
            SelectionFormula::parse(formula));
        try {
            document.open();
            QFAIL("no error");
        } catch (const ReportError &error) {
            QCOMPARE(error.number(), int(OtherError));
            QVERIFY(error.description().contains(named));
        }
    }

    void emptyCatalogueHasOnePage()
    {
        TestCatalogue catalogue;
        const auto document = prepared(catalogue, QStringLiteral("detail.rpt"));
        QCOMPARE(document->pageCount(), 1);
        // The single page has no entry lines at all, not a block of labels without values.
        QVERIFY(document->pageLines(1).empty());
    }

    void pagesFollowEachOther()
    {
        TestCatalogue catalogue;
        insertNumbered(catalogue, 300);
        const auto document = prepared(catalogue, QStringLiteral("actr.rpt"));
        const int perPage = document->layout().linesPerPage();
        // Division rounded up, at one line an entry: with 45 lines a page, 300 entries would need
        // 344 / 45 = 7 pages, the last one partly filled.
        QCOMPARE(document->pageCount(), (300 + perPage - 1) / perPage);
        const QStringList lines = firstColumn(*document);
        // The count together with the first and last entry shows whether lines were lost or
        // repeated where one page ends and the next begins.
        QCOMPARE(lines.size(), 300);
        QCOMPARE(lines.first(), QStringLiteral("A000"));
        QCOMPARE(lines.last(), QStringLiteral("A299"));
    }

    void firstPageComesBeforeTheRest()
    {
        TestCatalogue catalogue;
        insertNumbered(catalogue, 300);
        const auto document = opened(catalogue, QStringLiteral("actr.rpt"));
        // Stays 0 if the callback is never called, so the comparison after prepare() fails in that
        // case too.
        int pagesKnown = 0;
        QString firstEntry;
        const std::atomic_bool cancel = false;
        // The callback runs inside prepare(), while later pages are still to come, and page 1 can
        // already be read there.
        QVERIFY(document->prepare(cancel, {}, [&] {
            pagesKnown = document->pageCount();
            firstEntry = document->pageLines(1).front().value(0);
        }));
        QCOMPARE(pagesKnown, 2); // page 1 complete, page 2 begun
        QCOMPARE(firstEntry, QStringLiteral("A000"));
        // The count grew after the callback, so the layout went on to the remaining pages.
        QVERIFY(document->pageCount() > 2);
    }

    // No read lock is held while the layout runs: the catalogue can be changed meanwhile, and
    // an entry deleted before its page is laid out is left out, not printed empty.
    void changesDuringLayoutAreTakenIn()
    {
        TestCatalogue catalogue;
        insertNumbered(catalogue, 300);
        // A connection of its own, apart from the document's, as another user of the catalogue
        // would have.
        const auto writer = catalogue.open();
        const auto document = opened(catalogue, QStringLiteral("actr.rpt"));
        const std::atomic_bool cancel = false;
        // Both entries changed here are far down the list, so that their pages are not yet laid
        // out when the callback runs after page 1.
        QVERIFY(document->prepare(cancel, {}, [&] {
            writer->execute(QStringLiteral("delete from spotlog where Airline = 'A250'"));
            writer->execute(
                QStringLiteral("update spotlog set Airline = 'B260' where Airline = 'A260'"));
        }));
        const QStringList lines = firstColumn(*document);
        // 300 entries less the deleted one. B260 shows that an entry's values are read when its
        // page is laid out, and the last check that A250 left no empty line behind.
        QCOMPARE(lines.size(), 299);
        QVERIFY(!lines.contains(QStringLiteral("A250")));
        QVERIFY(lines.contains(QStringLiteral("B260")));
        QVERIFY(!lines.contains(QString()));
    }

    void tallInfoContinuesOnNextPage()
    {
        TestCatalogue catalogue;
        QStringList paragraphs;
        // At a font size of 10 points, 120 lines take at least 1200 points, while an A4 page of
        // 842 points has 770 between the margins. The text therefore cannot fit on one page.
        for (int i = 0; i < 120; ++i)
            paragraphs << QStringLiteral("remark %1").arg(i);
        catalogue.insert({entry(QStringLiteral("KLM"), paragraphs.join(QLatin1Char('\n')))});
        const auto document = prepared(catalogue, QStringLiteral("detail.rpt"));
        QVERIFY(document->pageCount() >= 2);
        QStringList values;
        for (int page = 1; page <= document->pageCount(); ++page) {
            // In the block layout of detail.rpt the text of a field is in column 1, not in column
            // 0 as with the airlines of actr.rpt.
            for (const LineRow &row : document->pageLines(page))
                values << row.value(1);
        }
        QVERIFY(values.contains(QStringLiteral("remark 0")));
        QVERIFY(values.contains(QStringLiteral("remark 119")));
        // The second page opens with the continued text itself, without a blank line or another
        // field before it.
        QVERIFY(document->pageLines(2).front().value(1).startsWith(QStringLiteral("remark")));
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(ReportTest)
#include "tst_report.moc"
