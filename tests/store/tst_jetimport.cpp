// Writing a catalogue from an old Jet/Access file: every row exactly, the columns an older
// layout lacks, the password carried over, and refusals that leave nothing behind.
#include "catalogue/schema/jetimport.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/picturefile.h"
#include "platform/db/database.h"
#include "platform/db/datereading.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "tests/support/jettestdata.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives the SHA-256 of the whole file, used to show that an import leaves its source untouched. A
// file that cannot be opened gives an empty array, which differs from any real 32-byte hash.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Returns the path it was given, so a call can both create the file and name it. The QFile closes
// on return, so the content is on disk before the importer reads it.
QString writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QByteArray jetBytes(const QString &name)
{
    QFile file(jetTestFile(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class JetImportTest : public QObject
{
    Q_OBJECT

public:
    // A day-first short date, which the date key reads; the system's form is read before the
    // application starts, so it is set here for the whole suite.
    static void initMain() { qputenv("LC_ALL", "en_GB.UTF-8"); }

private slots:
    // The engine is one shared instance, so databases opened by a test are closed before the next
    // test or data row starts.
    void cleanup() { db::DbEngine::instance().closeAll(); }

    void everyRowExactly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("all columns") << QStringLiteral("spotlog-jet4-v2000.mdb") << QStringList();
        QTest::newRow("without PicLoc")
            << QStringLiteral("spotlog-legacy-no-picloc.mdb") << catalogue::photoColumns().mid(7);
        QTest::newRow("without Pic, table Spotlog")
            << QStringLiteral("spotlog-legacy-no-pic.mdb") << catalogue::photoColumns().mid(11);
        QTest::newRow("empty") << QStringLiteral("spotlog-empty.mdb") << QStringList();
        QTest::newRow("numbers, dates, yes/no, IDs")
            << QStringLiteral("typed/spotlog-typed-columns.mdb") << QStringList();
        QTest::newRow("Byte, Integer, Double")
            << QStringLiteral("typed/spotlog-typed-numbers.mdb") << QStringList();
    }

    void everyRowExactly()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, added);
        const JetTable expected = expectedSpotlog(file);
        // Taken before the import, so the comparison after it shows whether the source file was
        // changed.
        const QByteArray before = fileHash(jetTestFile(file));
        QTemporaryDir directory;
        const QString out = directory.filePath(QStringLiteral("New.mdb"));
        QList<int> progress;
        // No password is given here, and the callback collects each percentage for the checks at
        // the end.
        const catalogue::JetImportReport report = catalogue::writeCatalogueFromJet(
            jetTestFile(file), out, {}, [&](int percent) { progress << percent; }, testJetReader());

        // Compared in lower case because one of the files names its table Spotlog.
        QCOMPARE(report.table.toLower(), QStringLiteral("spotlog"));
        QCOMPARE(report.addedColumns, added);
        // The three counts must agree: rows the table claims, rows read and rows written. A
        // difference would show at which stage a row was lost.
        QCOMPARE(report.rowsInTable, expected.rows.size());
        QCOMPARE(report.rowsRead, expected.rows.size());
        QCOMPARE(report.rowsWritten, expected.rows.size());
        QCOMPARE(report.windowsPaths, windowsPicturePaths(expected));
        QVERIFY(!report.isDamaged());
        // The counts alone do not prove the values, so the new file is compared with the expected
        // content. An empty text means no difference; otherwise the text becomes the failure
        // message.
        const QString difference = differenceFromExpected(out, file);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(fileHash(jetTestFile(file)), before);
        // An empty table need not report progress, and last() must not be called on an empty list.
        if (!expected.rows.isEmpty()) {
            // Equal neighbours are allowed, so 10, 10, 40, 100 passes, but a percentage may not
            // fall.
            QVERIFY(std::is_sorted(progress.begin(), progress.end()));
            QCOMPARE(progress.last(), 100);
        }
    }

    // Columns a user gave another type in Access hold the text that says their values, with
    // no question: looked at one by one here, beside the whole files above.
    void typedColumnsAsText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QStringList>("values"); // PicLoc to Pic, then Quality
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("time");
        const auto texts = [](std::initializer_list<const char *> values) {
            QStringList out;
            for (const char *value : values)
                out << QString::fromUtf8(value);
            return out;
        };
        const QString typed = QStringLiteral("typed/spotlog-typed-columns.mdb");
        const QString numbers = QStringLiteral("typed/spotlog-typed-numbers.mdb");
        QTest::newRow("time with seconds, negative Decimal")
            << typed << QStringLiteral("B-1520")
            << texts(
                   {"{06665B80-CA58-5774-9C57-145954D9938E}", "28", "-6.5", "14.5", "x", "<null>"})
            << QDate(1998, 5, 12) << QStringLiteral(" 14:30:25");
        QTest::newRow("negative Currency, no picture")
            << typed << QStringLiteral("N595NW")
            << texts({"{AC69FF18-5CFE-5626-A9B2-5CAE47DBAE9D}", "19", "2.5", "-5", "", "3.2"})
            << QDate(1998, 5, 12) << QStringLiteral(" 14:30:25");
        QTest::newRow("date alone, fractions") << typed << QStringLiteral("EI-ENH")
                                               << texts({"{81BE5849-6619-5E73-985A-3D912B6BE3B1}",
                                                         "23", "2.25", "43.5025", "x", "4.1"})
                                               << QDate(1996, 11, 21) << QString();
        QTest::newRow("time without seconds")
            << typed << QStringLiteral("B-18722")
            << texts({"{4A3F97B8-914C-5F05-9171-589AD90C7683}", "<null>", "<null>", "<null>", "x",
                      "<null>"})
            << QDate(1999, 12, 31) << QStringLiteral(" 14:30");
        QTest::newRow("no picture") << typed << QStringLiteral("C-GOCD")
                                    << texts({"<null>", "15", "7.25", "38.01", "", "<null>"})
                                    << QDate(2001, 7, 3) << QString();
        QTest::newRow("Byte past 127, yes/no not Pic")
            << numbers << QStringLiteral("C-GOCD")
            << texts({"", "215", "7", "1000000000000038", "", "No"}) << QDate(2001, 7, 3)
            << QString();
        QTest::newRow("negative Integer, no date, yes")
            << numbers << QStringLiteral("B-5163")
            << texts({"*.jpg", "236", "-5000", "24.1", "<null>", "Yes"}) << QDate() << QString();
    }

    void typedColumnsAsText()
    {
        QFETCH(QString, file);
        QFETCH(QString, registration);
        QFETCH(QStringList, values);
        QFETCH(QDate, date);
        QFETCH(QString, time);
        values.insert(5, date.isValid() ? catalogue::dateTakenText(date) + time
                                        : QStringLiteral("<null>"));
        QTemporaryDir directory;
        const QString out = directory.filePath(QStringLiteral("New.mdb"));
        const catalogue::JetImportReport report =
            catalogue::writeCatalogueFromJet(jetTestFile(file), out, {}, {}, testJetReader());
        QVERIFY(!report.isDamaged());
        const auto database = db::DbEngine::instance().openDatabase(out);
        const auto entry = database->openRecordset(
            QStringLiteral("select PicLoc, SlideBox, SlideTray, SlidePos, Pic, DateM, Quality "
                           "from spotlog where Registration = '%1'")
                .arg(registration));
        QCOMPARE(entry->recordCount(), 1);
        QStringList got;
        for (int f = 0; f < entry->fieldCount(); ++f) {
            const QVariant value = entry->valueAt(0, f);
            got << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        QCOMPARE(got, values);
        if (date.isValid()) { // the date key reads what the import wrote, time included
            const QString moment = QString(time).remove(QLatin1Char(':')).trimmed();
            QCOMPARE(
                QString::fromStdString(db::DateReading::current().dateOf(values[5].toStdString())),
                date.toString(QStringLiteral("yyyyMMdd")) +
                    (moment.isEmpty() ? moment : moment.leftJustified(6, QLatin1Char('0'))));
        }
    }

    void passwordCarriedOver()
    {
        const QString file = QStringLiteral("spotlog-jet4-password.mdb");
        // Filled in by the call below, which hands out the file's password along with its expected
        // rows.
        QString password;
        expectedSpotlog(file, &password);
        QTemporaryDir directory;
        const QString out = directory.filePath(QStringLiteral("New.mdb"));
        catalogue::writeCatalogueFromJet(jetTestFile(file), out, password, {}, testJetReader());
        // Nothing from the import may stay open, so the wrong password is tried against a newly
        // opened file.
        db::DbEngine::instance().closeAll();
        try {
            db::DbEngine::instance().openDatabase(
                out, db::OpenOptions{.connect = QStringLiteral(";pwd=wrong")});
            // Reached only if the wrong password was accepted; otherwise the exception has already
            // led to the handler below.
            QFAIL("opened with a wrong password");
        } catch (const db::DbError &error) {
            QCOMPARE(error.number(), int(db::InvalidPassword));
        }
        // The right password must open the new file as well, and the rows in it must match.
        const QString difference = differenceFromExpected(out, file, password);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QByteArray whole = jetBytes(QStringLiteral("spotlog-jet4-v2000.mdb"));
        QTest::newRow("no table spotlog")
            << jetBytes(QStringLiteral("real-access/testV1997.mdb")) << "no table spotlog";
        // Both cuts start from a file that imports well when whole, so the missing part is the
        // reason for the refusal.
        QTest::newRow("truncated") << whole.left(whole.size() / 2) << "";
        QTest::newRow("Jet header only") << whole.left(4096) << "";
    }

    void refusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir directory;
        // The content goes into the same directory as the output, so one listing below covers
        // everything the import might have left.
        const QString jet = writeFile(directory.filePath(QStringLiteral("Old.mdb")), content);
        const QString out = directory.filePath(QStringLiteral("New.mdb"));
        try {
            catalogue::writeCatalogueFromJet(jet, out, {}, {}, testJetReader());
            QFAIL("imported");
        } catch (const catalogue::JetImportError &error) {
            QVERIFY(!error.message().isEmpty());
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
        // The old file must be the one file listed: a half-written New.mdb or a working file
        // beside it would fail here.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Old.mdb")});
        QCOMPARE(fileHash(jet), QCryptographicHash::hash(content, QCryptographicHash::Sha256));
    }

    // Every entry is written; what could not be read whole is named by entry and column, and
    // the old file stays as it was.
    void damagedFilesNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("damage");
        QTest::addColumn<int>("damagedValues");
        QTest::newRow("memo chain loops")
            << QStringLiteral("damaged/memo-lval-selfloop.mdb")
            << QStringList{QStringLiteral("(SP-LIA), Info: its chain of long-value pages loops")}
            << 1;
        QTest::newRow("memo page unreadable")
            << QStringLiteral("damaged/memo-unreadable-lval.mdb")
            << QStringList{QStringLiteral("(SP-LIA), Info: a long-value page of it cannot be read")}
            << 1;
        QTest::newRow("cut by one byte")
            << QStringLiteral("damaged/cut-by-one-byte.mdb")
            << QStringList{QStringLiteral("The file is cut: its last page lacks 1 bytes."),
                           QStringLiteral("(PR-GIJH), every column: the file's end cuts it off")}
            << 2;
        // Each value that is not empty, of every entry.
        const JetTable original = expectedSpotlog(QStringLiteral("spotlog-jet4-v2000.mdb"));
        const auto filled = [&](const QString &column) {
            const qsizetype c = original.columns.indexOf(column);
            return int(std::count_if(
                original.rows.begin(), original.rows.end(),
                [&](const QVariantList &row) { return !row[c].toString().isEmpty(); }));
        };
        QTest::newRow("PicLoc declared Binary")
            << QStringLiteral("damaged/picloc-binary-type.mdb")
            << QStringList{QStringLiteral("(HB-JMA), PicLoc: the column is declared Binary, which "
                                          "holds no text")}
            << filled(QStringLiteral("PicLoc"));
        QTest::newRow("Airline declared OLE Object")
            << QStringLiteral("typed/spotlog-airline-ole.mdb")
            << QStringList{QStringLiteral("Entry 1 (PH-BFA), Airline: the column is declared OLE "
                                          "Object, which holds no text")}
            << filled(QStringLiteral("Airline"));
    }

    void damagedFilesNamed()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, damage);
        QFETCH(int, damagedValues);
        const JetTable expected = expectedSpotlog(QStringLiteral("spotlog-jet4-v2000.mdb"));
        QTemporaryDir directory;
        const QString jet =
            writeFile(directory.filePath(QStringLiteral("Old.mdb")), jetBytes(file));
        const QString out = directory.filePath(QStringLiteral("New.mdb"));
        const catalogue::JetImportReport report =
            catalogue::writeCatalogueFromJet(jet, out, {}, {}, testJetReader());
        QCOMPARE(report.rowsRead, expected.rows.size());
        QCOMPARE(report.rowsWritten, expected.rows.size());
        const QStringList lines = catalogue::damageLines(report);
        QCOMPARE(lines.size(), damagedValues);
        for (const QString &part : damage)
            QVERIFY2(!lines.filter(part).isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(fileHash(jet), fileHash(jetTestFile(file)));

        const QString reportFile = catalogue::writeDamageReport(out, jet, report);
        QCOMPARE(QFileInfo(reportFile).fileName(), QStringLiteral("New.import-report.txt"));
        QFile written(reportFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        for (const QString &line : lines)
            QVERIFY2(text.contains(line), qPrintable(line));
    }

    void columnsChecked_data()
    {
        QTest::addColumn<QStringList>("columns");
        // The column name the refusal must mention; a null string means that the list has to be
        // accepted.
        QTest::addColumn<QString>("refused");
        const QStringList all = catalogue::photoColumns();
        QTest::newRow("all") << all << QString();
        // The first seven columns are enough. The last of them is Info, which the final row leaves
        // out to show that six are refused.
        QTest::newRow("first seven") << all.mid(0, 7) << QString();
        // Names must match in letter case too: Picloc is refused although PicLoc is a known
        // column.
        QTest::newRow("PicLoc in other letter case")
            << all.mid(0, 7) + QStringList{QStringLiteral("Picloc")} << QStringLiteral("Picloc");
        QTest::newRow("a column of its own")
            << all + QStringList{QStringLiteral("Owner")} << QStringLiteral("Owner");
        QTest::newRow("without Info") << all.mid(0, 6) << QStringLiteral("Info");
    }

    void columnsChecked()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, refused);
        // Both outcomes go through one block: returning normally is right only when no refusal is
        // expected, and an exception only when one is and its message names the column.
        try {
            catalogue::checkJetColumns(columns);
            QVERIFY2(refused.isEmpty(), "accepted");
        } catch (const catalogue::JetImportError &error) {
            QVERIFY2(!refused.isEmpty() && error.message().contains(refused),
                     qPrintable(error.message()));
        }
    }

    void windowsPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("windows");
        QTest::newRow("drive") << QStringLiteral("C:\\Slides\\PH-BFA.jpg") << true;
        QTest::newRow("lower-case drive") << QStringLiteral("d:\\Fotos\\x.jpg") << true;
        // With the escapes resolved, this path begins with two backslashes and a server name.
        QTest::newRow("UNC") << QStringLiteral("\\\\server\\slides\\VQ-BEK.jpg") << true;
        QTest::newRow("local") << QStringLiteral("/home/me/slides/PH-BFA.jpg") << false;
        // Backslashes alone do not make a Windows path here; it takes a drive letter or a leading
        // double backslash.
        QTest::newRow("relative") << QStringLiteral("Slides\\x.jpg") << false;
        QTest::newRow("no picture") << QStringLiteral("*.jpg") << false;
    }

    void windowsPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, windows);
        QCOMPARE(catalogue::isWindowsPath(path), windows);
    }
};

// The import needs no windows, so these tests run on a QCoreApplication and work without a
// display.
QTEST_GUILESS_MAIN(JetImportTest)
#include "tst_jetimport.moc"
