// Exporting the entries the grid shows to CSV and importing CSV files, through the grid's
// pop-up menu and the import window; what was stored is read from the catalogue file.
#include "catalogue/csvtransfer/csvimportform.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/csvexport.h"
#include "catalogue/schema/csvimport.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/entryhistory.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/linelist.h"
#include "shared/programdirectory.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/tmpfs.h"
#include "tests/support/uitesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using catalogue::Form1;

namespace {

// A stored value as text that tells null from empty.
QString shown(const QVariant &value)
{
    // Null is known by an invalid QVariant. An empty string is still a valid one and comes out as
    // '', and the quotes also keep a stored text of <null> apart from a real null.
    return !value.isValid() ? QStringLiteral("<null>")
                            : QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
}

// Each row becomes one string, its values in column order joined by bars, so whole tables compare
// as lists. Ordering by rowid puts added rows after the ones already there. The where text goes
// into the statement as it stands, so it must bring its own keyword; left empty, it selects the
// whole table.
QStringList storedRows(const TestCatalogue &catalogue, const QString &where = {})
{
    const auto rows = catalogue.open()->openRecordset(
        QStringLiteral("select * from spotlog %1 order by rowid").arg(where),
        db::RecordsetType::Snapshot);
    QStringList out;
    for (; !rows->eof(); rows->moveNext()) {
        QStringList fields;
        for (int i = 0; i < rows->fieldCount(); ++i)
            fields << shown(rows->value(i));
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// The file is opened without text mode, so \n and \r\n reach the disk exactly as the test spells
// them. A failed check in a helper marks the test as failed but returns only from the helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that can't be opened reads as empty, so callers notice it when they compare the content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Entries with what CSV must carry exactly: null beside empty, line breaks, quotes, commas
// and letters beyond ASCII.
QList<QVariantMap> awkwardEntries()
{
    // The first entry leaves out Country and gives Type as an empty string, which puts a null
    // right beside an empty value; roundTrip looks for that pair in the exported bytes.
    return {{{QStringLiteral("Airline"), QStringLiteral("KLM")},
             {QStringLiteral("Type"), QString(QLatin1String(""))},
             {QStringLiteral("Registration"), QStringLiteral("PH-BUA")},
             {QStringLiteral("Location"), QStringLiteral("Zürich, 日本")},
             {QStringLiteral("Info"), QStringLiteral("two\nlines, a \"quote\"")},
             {QStringLiteral("DateM"), QStringLiteral("01-05-1998")}},
            {{QStringLiteral("Airline"), QStringLiteral("Aeroméxico")},
             {QStringLiteral("Country"), QStringLiteral("México")},
             {QStringLiteral("Registration"), QStringLiteral("XA-AMX")},
             {QStringLiteral("Construction"), QString(QLatin1String(""))},
             {QStringLiteral("Info"), QStringLiteral("cr lf\r\nline")},
             {QStringLiteral("Quality"), QStringLiteral("\"A\"")}},
            {{QStringLiteral("Registration"), QStringLiteral("N123AB")}}};
}

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

// Cells a spreadsheet program would run as formulas, one an entry's Info, with the field the
// file holds for each when protected and when written verbatim.
struct FormulaCell
{
    QString cell;
    QByteArray protectedField;
    QByteArray verbatimField;
};

QList<FormulaCell> formulaCells()
{
    return {{QStringLiteral("=1+1"), "'=1+1", "=1+1"},
            {QStringLiteral("=cmd|' /C calc'!A0"), "'=cmd|' /C calc'!A0", "=cmd|' /C calc'!A0"},
            {QStringLiteral("+1+2"), "'+1+2", "+1+2"},
            {QStringLiteral("@SUM(1+1)"), "'@SUM(1+1)", "@SUM(1+1)"},
            {QStringLiteral("-2+3"), "'-2+3", "-2+3"},
            {QStringLiteral("\tfirst a tab"), "'\tfirst a tab", "\tfirst a tab"},
            {QStringLiteral("\rfirst a CR"), "\"'\rfirst a CR\"", "\"\rfirst a CR\""},
            {QStringLiteral("'an apostrophe"), "''an apostrophe", "'an apostrophe"},
            {QStringLiteral("plain"), "plain", "plain"}};
}

QList<QVariantMap> formulaEntries()
{
    QList<QVariantMap> entries;
    for (const FormulaCell &cell : formulaCells())
        entries << QVariantMap{{QStringLiteral("Registration"), QStringLiteral("PH-BUA")},
                               {QStringLiteral("Info"), cell.cell}};
    return entries;
}

QStringList sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// Imports the whole file into the catalogue, each column to the one of its name.
catalogue::CsvImportOutcome importInto(const TestCatalogue &catalogue, const QString &csvPath)
{
    const catalogue::CsvFileStart start = catalogue::readCsvStart(csvPath, 0);
    std::atomic_bool cancel{false};
    return catalogue::importCsv(catalogue.path(), csvPath, catalogue::matchColumns(start.headings),
                                cancel, [](qint64, qint64) {});
}

// Runs the event loop until the button is enabled again, for 30 seconds at most, and returns false
// if that time runs out. The button has to be disabled already when this is called, or the wait
// ends at once.
bool waitUntilIdle(const QPushButton *importButton)
{
    return QTest::qWaitFor([importButton] { return importButton->isEnabled(); }, 30000);
}

} // namespace

class CsvTransferTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again for each data row, so no row sees
    // entries or files left by another.
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        csvPath_ = QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("entries.csv"));
    }

    void cleanup()
    {
        // The responders are set through static functions and capture this test object, so they
        // would stay in force for the next test unless emptied here.
        ui::FileDialogs::setResponder({});
        ui::FileDialogs::setSaveChoiceResponder({});
        // closeWindow may have discarded the fixture already, so discard has to bear a second
        // call.
        fixture_->discard();
        fixture_.reset();
    }

    // What is exported and imported again is stored exactly as it was.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("byteOrderMark");
        QTest::newRow("plain UTF-8") << false;
        QTest::newRow("with a byte-order mark") << true;
    }

    void roundTrip()
    {
        QFETCH(bool, byteOrderMark);
        fixture_->catalogue().insert(awkwardEntries());
        const QStringList before = storedRows(fixture_->catalogue());
        open();
        MessageRecorder messages;
        exportShown(byteOrderMark ? 1 : 0);
        const QByteArray bytes = readFile(csvPath_);
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), byteOrderMark);
        QVERIFY(bytes.contains("Airline,Country,Type,Registration,Construction,Location,Info,"
                               "PicLoc,SlideBox,SlideTray,SlidePos,Pic,DateM,Quality,"
                               "Skyfolio: ' put before formula-like cells\r\n"));
        QVERIFY(bytes.contains(",\"\","));            // the empty Type beside null Country
        QVERIFY(bytes.contains("\"cr lf\r\nline\"")); // the line break kept inside quotes
        QCOMPARE(messages.texts().value(0), QStringLiteral("3 entries were exported to %1.")
                                                .arg(QDir::toNativeSeparators(csvPath_)));

        importFile([](catalogue::CsvImportForm &form) {
            QVERIFY(click(form.findChild<QPushButton *>(QStringLiteral("importButton"))));
        });
        QCOMPARE(messages.texts().value(1), QStringLiteral("3 entries were imported."));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 6"));
        QCOMPARE(window().session().recordset()->recordCount(), 6);
        closeWindow();
        QStringList after = storedRows(fixture_->catalogue());
        QStringList imported = after.mid(before.size());
        after = after.mid(0, before.size());
        QCOMPARE(after, before);
        QStringList expected = before;
        expected.sort();
        imported.sort(); // in the file's order, the grid's
        QCOMPARE(imported, expected);
    }

    // An import joins the history of the run: one Undo takes back every entry it added, and
    // Redo brings them back as they were.
    void importUndoneAndRedone()
    {
        fixture_->catalogue().insert(awkwardEntries());
        const QStringList before = fixture_->catalogue().rows();
        open();
        MessageRecorder messages;
        exportShown(0);
        importFile([](catalogue::CsvImportForm &form) {
            QVERIFY(click(form.findChild<QPushButton *>(QStringLiteral("importButton"))));
        });
        const QStringList imported = fixture_->catalogue().rows();
        QCOMPARE(imported.size(), 6);
        for (const bool undoing : {true, false}) {
            QSignalSpy finished(&window().session().history(), &catalogue::EntryHistory::finished);
            controlNamed<QAction>(window(), undoing ? "undoAction" : "redoAction")->trigger();
            QVERIFY(finished.wait(10000));
            QCOMPARE(fixture_->catalogue().rows(), undoing ? before : imported);
            QCOMPARE(window().windowTitle(), undoing
                                                 ? QStringLiteral("Skyfolio - Total Records 3")
                                                 : QStringLiteral("Skyfolio - Total Records 6"));
        }
    }

    // The file holds the entries of the query in force, in its order.
    void exportFollowsTheQueryShown()
    {
        const auto entry = [](const char *airline, const char *country, const char *registration) {
            return QVariantMap{{QStringLiteral("Airline"), QString::fromUtf8(airline)},
                               {QStringLiteral("Country"), QString::fromUtf8(country)},
                               {QStringLiteral("Registration"), QString::fromUtf8(registration)}};
        };
        fixture_->catalogue().insert({entry("KLM", "Netherlands", "PH-BUB"),
                                      entry("Sabena", "Belgium", "OO-SDA"),
                                      entry("Martinair", "Netherlands", "PH-MCP"),
                                      entry("Transavia", "Netherlands", "PH-BDA")});
        open();
        catalogue::CatalogueQuery query;
        query.conditions = {{QString(), QStringLiteral("Country"), QStringLiteral("="),
                             QStringLiteral("Netherlands")}};
        query.order = db::Select::ascending({QStringLiteral("Registration")});
        QVERIFY(window().session().run(query));
        MessageRecorder messages;
        exportShown(0);
        QStringList lines = QString::fromUtf8(readFile(csvPath_)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5); // the headings, three entries and the empty rest
        QVERIFY(lines[1].startsWith(QStringLiteral("Transavia,Netherlands,,PH-BDA,")));
        QVERIFY(lines[2].startsWith(QStringLiteral("KLM,Netherlands,,PH-BUB,")));
        QVERIFY(lines[3].startsWith(QStringLiteral("Martinair,Netherlands,,PH-MCP,")));
    }

    // Broken lines are listed by the line of the file they start on; the user then imports
    // the good ones or cancels, and a cancel leaves the catalogue as it was.
    void badLinesListed_data()
    {
        QTest::addColumn<bool>("importGood");
        QTest::newRow("cancel") << false;
        QTest::newRow("import the good lines") << true;
    }

    void badLinesListed()
    {
        QFETCH(bool, importGood);
        fixture_->catalogue().insert({{{QStringLiteral("Airline"), QStringLiteral("Alitalia")}}});
        const QStringList before = storedRows(fixture_->catalogue());
        writeFile(csvPath_, QByteArrayLiteral("Airline,Registration,Info\n"
                                              "KLM,PH-BUA,fine\n"
                                              "Sabena,OO-SDA,\"two\n"
                                              "lines\"\n"
                                              "Delta,N123AB\n"
                                              "\n"
                                              "Swissair,HB-IPA,\"text\" after\n"
                                              "Iberia,EC-ABC,ok\n"
                                              "Ryanair,EI-DAC,Nul\0Air\n"
                                              "Varig,PP-") +
                                QByteArray(253, 'X') +
                                ",long\n"
                                "Condor,D-ABCD,\"never closed\n"
                                "Lufthansa,D-AIMA,swallowed\n");
        open();
        MessageRecorder messages;
        importFile([importGood](catalogue::CsvImportForm &form) {
            auto *importButton = form.findChild<QPushButton *>(QStringLiteral("importButton"));
            QVERIFY(click(importButton));
            QVERIFY(waitUntilIdle(importButton));
            const auto *problems = form.findChild<ui::LineList *>(QStringLiteral("problemList"));
            QVERIFY(problems->isVisible());
            QCOMPARE(problems->lines(),
                     (QStringList{
                         QStringLiteral("Line 5: 2 fields where the first line names 3 columns"),
                         QStringLiteral("Line 7: text follows a closing quote on line 7"),
                         QStringLiteral("Line 9: a NUL character stands in a field on line 9"),
                         QStringLiteral(
                             "Line 10: the Registration has 256 characters, more than its 255"),
                         QStringLiteral("Line 11: a quote opened on line 11 is never closed")}));
            QCOMPARE(importButton->text(), QStringLiteral("&Import the 3 good entries"));
            QVERIFY(click(importGood
                              ? importButton
                              : form.findChild<QPushButton *>(QStringLiteral("cancelButton"))));
        });
        closeWindow();
        const QStringList after = storedRows(fixture_->catalogue());
        if (!importGood) {
            QCOMPARE(after, before);
            QCOMPARE(messages.texts(), QStringList());
            return;
        }
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("3 entries were imported.")});
        QCOMPARE(after.size(), 4);
        QCOMPARE(storedRows(fixture_->catalogue(), QStringLiteral("where rowid > 1")),
                 (QStringList{QStringLiteral("'KLM'|<null>|<null>|'PH-BUA'|<null>|<null>|'fine'|"
                                             "<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
                              QStringLiteral("'Sabena'|<null>|<null>|'OO-SDA'|<null>|<null>|'two\n"
                                             "lines'|<null>|<null>|<null>|<null>|<null>|<null>|"
                                             "<null>"),
                              QStringLiteral("'Iberia'|<null>|<null>|'EC-ABC'|<null>|<null>|'ok'|"
                                             "<null>|<null>|<null>|<null>|<null>|<null>|<null>")}));
    }

    // Cells a spreadsheet would run get an apostrophe unless the user turns that off in the
    // save step; either file imported into a fresh catalogue gives the entries as they were.
    void formulaCellsProtected_data()
    {
        QTest::addColumn<bool>("protect");
        QTest::newRow("protected, as offered") << true;
        QTest::newRow("written verbatim") << false;
    }

    void formulaCellsProtected()
    {
        QFETCH(bool, protect);
        fixture_->catalogue().insert(formulaEntries());
        const QStringList before = storedRows(fixture_->catalogue());
        open();
        MessageRecorder messages;
        exportShown(0, [protect](QList<bool> options) {
            [&] { QCOMPARE(options, QList<bool>{true}); }();
            options[0] = protect;
            return options;
        });
        const QByteArray bytes = readFile(csvPath_);
        for (const FormulaCell &cell : formulaCells()) {
            const QByteArray field = protect ? cell.protectedField : cell.verbatimField;
            QVERIFY2(bytes.contains(",PH-BUA,,," + field + ",,,,,,,"), field.constData());
        }
        QCOMPARE(bytes.contains("Skyfolio: ' put before formula-like cells"), protect);
        closeWindow();
        const TestCatalogue fresh;
        const auto outcome = importInto(fresh, csvPath_);
        QVERIFY(!outcome.error);
        QVERIFY(outcome.bad.empty());
        QCOMPARE(sorted(storedRows(fresh)), sorted(before));
    }

    // A file that did not come from Skyfolio keeps the apostrophes its cells begin with.
    void foreignApostrophesKept()
    {
        writeFile(csvPath_, "Registration,Info\r\nPH-BUA,'=1+1\r\nPH-BUB,''twice\r\n");
        const auto outcome = importInto(fixture_->catalogue(), csvPath_);
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.good, 2);
        QCOMPARE(storedRows(fixture_->catalogue()),
                 (QStringList{QStringLiteral("<null>|<null>|<null>|'PH-BUA'|<null>|<null>|''=1+1'|"
                                             "<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
                              QStringLiteral("<null>|<null>|<null>|'PH-BUB'|<null>|<null>|"
                                             "'''twice'|<null>|<null>|<null>|<null>|<null>|"
                                             "<null>|<null>")}));
    }

    // The save step itself offers the protection, checked, on a key of its own; the keyboard
    // turns it off.
    void saveStepOffersProtection()
    {
        fixture_->catalogue().insert(formulaEntries());
        open();
        MessageRecorder messages;
        whenModalShown([this](QWidget *dialog) {
            answerSaveStep(dialog);
            if (dialog->isVisible()) // a check failed: end the step rather than hang
                dialog->close();
        });
        choosePopupAction("exportCsv");
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("9 entries were exported to %1.")
                                                   .arg(QDir::toNativeSeparators(csvPath_))});
        const QByteArray bytes = readFile(csvPath_);
        QVERIFY(bytes.contains(",=1+1,"));
        QVERIFY(!bytes.contains("'=1+1"));
    }

    void matchColumns_data()
    {
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QStringList>("targets");
        // Case and surrounding spaces don't matter for the match, and the target gets the
        // catalogue's own spelling.
        QTest::newRow("case ignored") << texts({"airline", "REGISTRATION", " DateM "})
                                      << texts({"Airline", "Registration", "DateM"});
        // An empty target means that the file's column is skipped. Targets stay in step with the
        // headings by position, so a skipped column still has its place.
        QTest::newRow("unknown skipped")
            << texts({"Notes", "Country", ""}) << texts({"", "Country", ""});
        // The first heading that matches gets the column; a later one for the same column is
        // skipped.
        QTest::newRow("a column once") << texts({"Airline", "AIRLINE"}) << texts({"Airline", ""});
    }

    void matchColumns()
    {
        QFETCH(QStringList, headings);
        QFETCH(QStringList, targets);
        const catalogue::CsvMapping mapping = catalogue::matchColumns(headings);
        // The headings are kept as the file has them, with their case and spaces; only the targets
        // are normalised.
        QCOMPARE(mapping.headings, headings);
        QCOMPARE(mapping.targets, targets);
    }

    // Headings that are not ours are mapped by hand, by keyboard; one catalogue column
    // chosen for two of the file's columns is refused.
    void mappingChosenInTheWindow()
    {
        writeFile(csvPath_, "Reg,Operator,Remarks\r\nPH-BUA,KLM,nice\r\n");
        open();
        MessageRecorder messages;
        importFile([](catalogue::CsvImportForm &form) {
            // The boxes are numbered from 0 in the order of the file's columns.
            QComboBox *reg = form.findChild<QComboBox *>(QStringLiteral("columnTarget(0)"));
            QComboBox *op = form.findChild<QComboBox *>(QStringLiteral("columnTarget(1)"));
            QComboBox *remarks = form.findChild<QComboBox *>(QStringLiteral("columnTarget(2)"));
            for (QComboBox *target : {reg, op, remarks})
                QCOMPARE(target->currentText(), QStringLiteral("(skip)"));
            // Home goes to the first item whatever was chosen before, then Down is pressed once
            // per position, so an item at index 3 takes three presses. A column missing from the
            // box gives -1, no presses, and a failed comparison.
            const auto choose = [](QComboBox *target, const QString &column) {
                target->setFocus();
                QTest::keyClick(target, Qt::Key_Home);
                for (int i = target->findText(column); i > 0; --i)
                    QTest::keyClick(target, Qt::Key_Down);
                QCOMPARE(target->currentText(), column);
            };
            choose(reg, QStringLiteral("Registration"));
            choose(op, QStringLiteral("Airline"));
            choose(remarks, QStringLiteral("Airline"));
            auto *importButton = form.findChild<QPushButton *>(QStringLiteral("importButton"));
            QVERIFY(click(importButton));
            QCOMPARE(form.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
                     QStringLiteral(
                         "Airline is chosen for two columns of the file; choose it for one."));
            // After the refusal the window stays open and usable, so the choice can be corrected
            // and the import tried again.
            QVERIFY(form.isVisible() && importButton->isEnabled());
            choose(remarks, QStringLiteral("Info"));
            QVERIFY(click(importButton));
        });
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("1 entries were imported.")});
        closeWindow();
        // Values land by their target, not by their place in the file: KLM is second in the line
        // but first in the stored row.
        QCOMPARE(storedRows(fixture_->catalogue()),
                 QStringList{QStringLiteral("'KLM'|<null>|<null>|'PH-BUA'|<null>|<null>|'nice'|"
                                            "<null>|<null>|<null>|<null>|<null>|<null>|<null>")});
    }

    // A cancelled or failed export leaves the target file as it was, and no other file.
    void cancelledExportLeavesTheTarget()
    {
        fixture_->catalogue().insert(awkwardEntries());
        writeFile(csvPath_, "what was there");
        std::atomic_bool cancel{true};
        const auto outcome = catalogue::exportCsv(fixture_->catalogue().path(),
                                                  catalogue::CatalogueQuery::allRecords().select(),
                                                  csvPath_, {}, cancel, [](qint64, qint64) {});
        QVERIFY(outcome.cancelled);
        QVERIFY(!outcome.error);
        QCOMPARE(readFile(csvPath_), QByteArray("what was there"));
        const QString missingFolder =
            QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("gone/entries.csv"));
        cancel = false;
        const auto failed = catalogue::exportCsv(fixture_->catalogue().path(),
                                                 catalogue::CatalogueQuery::allRecords().select(),
                                                 missingFolder, {}, cancel, [](qint64, qint64) {});
        QVERIFY(failed.error);
        QCOMPARE(QDir(fixture_->catalogue().directory())
                     .entryList({QStringLiteral("*.csv*")}, QDir::Files),
                 QStringList{QStringLiteral("entries.csv")});
    }

    // A failed export names its cause and leaves what stood at the target, and no other file.
    // The entries make about 10 KB, less than Qt buffers, so the full disk is met only when
    // the last of them is written out.
    void failedExportNamesItsCause_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("cause");
        QTest::newRow("disk full") << "full"
                                   << "No space left on device";
        QTest::newRow("read-only medium") << "read-only"
                                          << "Read-only file system";
        QTest::newRow("folder gone") << "gone"
                                     << "No such file or directory";
    }

    void failedExportNamesItsCause()
    {
        QFETCH(QString, failure);
        QFETCH(QString, cause);
        QList<QVariantMap> entries;
        for (int i = 0; i < 30; ++i)
            entries << QVariantMap{{QStringLiteral("Registration"), QStringLiteral("PH-%1").arg(i)},
                                   {QStringLiteral("Info"), QString(300, QLatin1Char('x'))}};
        fixture_->catalogue().insert(entries);
        Tmpfs disk(QStringLiteral("8k")); // the old file takes one page of two
        SKIP_WITHOUT(disk);
        const QDir folder(disk.path());
        writeFile(folder.filePath(QStringLiteral("entries.csv")), "what was there");
        if (failure == QLatin1String("read-only"))
            QVERIFY(disk.remountReadOnly());
        const QString target =
            folder.filePath(failure == QLatin1String("gone") ? QStringLiteral("gone/entries.csv")
                                                             : QStringLiteral("entries.csv"));
        std::atomic_bool cancel{false};
        const auto outcome = catalogue::exportCsv(fixture_->catalogue().path(),
                                                  catalogue::CatalogueQuery::allRecords().select(),
                                                  target, {}, cancel, [](qint64, qint64) {});
        QVERIFY(outcome.error);
        QVERIFY2(outcome.error->contains(cause), qPrintable(*outcome.error));
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("entries.csv")});
        QCOMPARE(readFile(folder.filePath(QStringLiteral("entries.csv"))),
                 QByteArray("what was there"));
    }

    // An import cancelled after many entries were written adds none of them.
    void cancelledImportAddsNothing()
    {
        fixture_->catalogue().insert({{{QStringLiteral("Airline"), QStringLiteral("Alitalia")}}});
        QByteArray bytes("Airline,Registration\r\n");
        // So many lines make sure that the import is still under way when its first progress
        // report arrives.
        for (int i = 0; i < 100000; ++i)
            bytes += "KLM,PH-" + QByteArray::number(i) + "\r\n";
        writeFile(csvPath_, bytes);
        std::atomic_bool cancel{false};
        qint64 readWhenCancelled = 0;
        const auto outcome = catalogue::importCsv(
            fixture_->catalogue().path(), csvPath_,
            catalogue::matchColumns({QStringLiteral("Airline"), QStringLiteral("Registration")}),
            cancel, [&](qint64 done, qint64) {
                // The flag is set from within the progress call, which stops the import at a point
                // it has really reached.
                readWhenCancelled = done;
                cancel = true;
            });
        QVERIFY(outcome.cancelled);
        // Progress is counted in bytes of the file. A value strictly between 0 and the size shows
        // that the cancel came in the middle, so the single remaining row means that written
        // entries were taken back.
        QVERIFY(readWhenCancelled > 0 && readWhenCancelled < bytes.size());
        QCOMPARE(storedRows(fixture_->catalogue()).size(), 1);
    }

private:
    Form1 &window() { return fixture_->window(); }

    // Entries a test wants in the grid must be inserted before this call. It returns once the
    // window is really on screen, as the clicks and key presses need.
    void open()
    {
        QVERIFY(fixture_->open());
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    // A close that the window refuses fails the test. Callers use window() only before this and
    // read the stored rows after it.
    void closeWindow()
    {
        QVERIFY(window().close());
        fixture_->discard();
    }

    // Checks the save step's protection box and its Alt key, turns it off by that key and
    // saves to the test's file.
    void answerSaveStep(QWidget *dialog)
    {
        QVERIFY(qobject_cast<QFileDialog *>(dialog));
        auto *protect = dialog->findChild<QCheckBox *>(QStringLiteral("saveOption(0)"));
        QVERIFY(protect && protect->isVisible());
        QVERIFY(protect->text().contains(QStringLiteral("for a spreadsheet")));
        QVERIFY(protect->isChecked());
        const QKeySequence key = QKeySequence::mnemonic(protect->text());
        QVERIFY(!key.isEmpty());
        QStringList owners;
        for (const QWidget *control : dialog->findChildren<QWidget *>()) {
            const auto *button = qobject_cast<const QAbstractButton *>(control);
            const auto *label = qobject_cast<const QLabel *>(control);
            const QString caption = button                    ? button->text()
                                    : label && label->buddy() ? label->text()
                                                              : QString();
            if (control->isVisible() && QKeySequence::mnemonic(caption) == key)
                owners << control->objectName();
        }
        QCOMPARE(owners, QStringList{protect->objectName()});
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(!protect->isChecked()); // the key animates a click
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, csvPath_);
        QTest::keyClick(name, Qt::Key_Return);
    }

    // The grid's pop-up menu offers the action, enabled; it is chosen.
    void choosePopupAction(const char *name)
    {
        auto *action = controlNamed<QAction>(window(), name);
        QVERIFY(controlNamed<QMenu>(window(), "Popup")->actions().contains(action));
        // Triggering a disabled action does nothing, so without this check a test would fail later
        // and less clearly.
        QVERIFY(action->isVisible() && action->isEnabled());
        action->trigger();
    }

    // Answers the save step with the filter and the options as choose leaves them.
    void exportShown(
        int filter, std::function<QList<bool>(QList<bool>)> choose = [](QList<bool> options) {
            return options;
        })
    {
        ui::FileDialogs::setSaveChoiceResponder(
            [this, filter, choose](const QStringList &filters,
                                   const QList<ui::FileDialogs::SaveOption> &options) {
                [&] {
                    QCOMPARE(filters.size(), 2);
                    QVERIFY(filters[1].contains(QStringLiteral("byte-order mark")));
                }();
                QList<bool> offered;
                for (const auto &option : options)
                    offered << option.checked;
                return ui::FileDialogs::SaveChoice{csvPath_.chopped(4), filter, // suffix added
                                                   choose(offered)};
            });
        choosePopupAction("exportCsv");
    }

    void importFile(std::function<void(catalogue::CsvImportForm &)> step)
    {
        // The file dialog's answer and the step for the import window are both set up before the
        // action is chosen, because the modal window is handled while trigger() is still running.
        // When this function returns, callers can look at the messages straight away.
        ui::FileDialogs::setResponder([this](const QStringList &) { return csvPath_; });
        whenModalShown([step](QWidget *dialog) {
            auto *form = qobject_cast<catalogue::CsvImportForm *>(dialog);
            QVERIFY(form);
            step(*form);
        });
        choosePopupAction("importCsv");
    }

    std::unique_ptr<MainWindowFixture> fixture_;
    // Lies in the catalogue's own directory, as the file both written by exports and read by
    // imports.
    QString csvPath_;
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(CsvTransferTest)
#include "tst_csvtransfer.moc"
