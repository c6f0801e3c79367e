// Reading Access/Jet files: tables, columns, and every value exactly (NULL apart from ""),
// in this process and through the reader program; damaged files end with what they lack
// named, and a reader that hangs or dies ends the reading.
#include "platform/db/dberror.h"
#include "platform/db/jetpassword.h"
#include "platform/db/jetreader.h"
#include "platform/db/jetreaderprocess.h"
#include "tests/support/jettestdata.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

using namespace std::chrono_literals;

// Short: it is what ends the reading of a reader that hangs.
constexpr auto FailureWatchdog = 300ms;

// One row as the reader handed it over, with what could not be read in it. The list is empty for a
// sound row, and the column number of a damage counts in the same order as the values.
struct ReadRow
{
    QVariantList values;
    QList<db::DamagedValue> damaged;
};

QList<ReadRow> allRowsAndDamage(const db::JetReader &reader, const QString &table)
{
    QList<ReadRow> rows;
    // The reader calls back row by row. Values and damage are copied into the list so that they
    // can be compared after the reading has ended.
    reader.readRows(table, [&](const QVariantList &row, const QList<db::DamagedValue> &damaged) {
        rows.append({row, damaged});
    });
    return rows;
}

// For files that must be sound. A row with damage is named in a warning and left out, so the
// number of rows falls short and firstDifference reports it.
QList<QVariantList> allRows(const db::JetReader &reader, const QString &table)
{
    QList<QVariantList> rows;
    for (const ReadRow &row : allRowsAndDamage(reader, table)) {
        if (!row.damaged.isEmpty())
            qWarning() << "damage in a sound file:" << row.damaged.first().reason;
        else
            rows << row.values;
    }
    return rows;
}

// "<registration> <column>: <reason>" for every damaged value.
QStringList damageOf(const QList<ReadRow> &rows, const QStringList &columns)
{
    QStringList out;
    // Rows are named by their registration. In a table without that column the index is -1, for
    // which value() gives an empty text.
    const qsizetype registration = columns.indexOf(QStringLiteral("Registration"));
    for (const ReadRow &row : rows) {
        // A column number outside the list is written as "*", for damage that belongs to no single
        // column, as in "PR-GIJH *: the file's end cuts it off".
        for (const db::DamagedValue &damage : row.damaged)
            out << QStringLiteral("%1 %2: %3")
                       .arg(row.values.value(registration).toString(),
                            columns.value(damage.column, QStringLiteral("*")), damage.reason);
    }
    return out;
}

// Gives 0 while the script has not yet made or filled its file, since an empty text converts to 0.
// The callers wait for or check a number above 0, because kill() takes 0 as the caller's own
// process group.
pid_t pidIn(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
}

// The first differing cell, so a failure names the row and column at fault.
QString firstDifference(const QList<QVariantList> &actual, const JetTable &expected,
                        const QList<int> &columns)
{
    // The lengths are compared first, because the loop below uses one row number for both lists.
    if (actual.size() != expected.rows.size())
        return QStringLiteral("%1 rows instead of %2").arg(actual.size()).arg(expected.rows.size());
    for (qsizetype r = 0; r < actual.size(); ++r) {
        for (const int c : columns) {
            const QVariant &got = actual[r].value(c);
            const QVariant &want = expected.rows[r].value(c);
            // NULL and an empty text both convert to "", so the null state is compared apart from
            // the text. A cell absent from a short row comes back as an invalid value, which
            // counts as NULL.
            if (got.isNull() != want.isNull() || got.toString() != want.toString())
                return QStringLiteral("row %1 column %2: got %3%4, expected %5%6")
                    .arg(r)
                    .arg(expected.columns.value(c),
                         got.isNull() ? QStringLiteral("NULL ") : QString(),
                         got.toString().left(80),
                         want.isNull() ? QStringLiteral("NULL ") : QString(),
                         want.toString().left(80));
        }
    }
    // An empty text means that no difference was found.
    return {};
}

// Gives the column numbers whose values are compared. Without a list of types every column counts
// as text; with the types LONG, TEXT, MEMO the result is 1 and 2.
QList<int> textColumns(const JetTable &table)
{
    QList<int> columns;
    for (int c = 0; c < table.columns.size(); ++c) {
        if (table.types.isEmpty() || table.types[c] == QLatin1String("TEXT") ||
            table.types[c] == QLatin1String("MEMO"))
            columns << c;
    }
    return columns;
}

// mdbtools writes "?" where Windows-1252 leaves a byte undefined; the expected file has U+FFFD.
void undefinedBytesAsQuestionMarks(JetTable &table)
{
    // Changes the expected table in place and touches only values that contain U+FFFD, so NULL
    // stays NULL and "" stays "".
    for (QVariantList &row : table.rows) {
        for (QVariant &value : row) {
            if (!value.isNull() && value.toString().contains(QChar(0xFFFD)))
                value = value.toString().replace(QChar(0xFFFD), QLatin1Char('?'));
        }
    }
}

} // namespace

class JetReaderTest : public QObject
{
    Q_OBJECT

private slots:
    // These rows also serve throughReaderProgram, so a file added here is read in both ways.
    void spotlogFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("all columns") << QStringLiteral("spotlog-jet4-v2000.mdb");
        // The reader is given no password for this file and must read its rows all the same.
        QTest::newRow("password") << QStringLiteral("spotlog-jet4-password.mdb");
        QTest::newRow("without PicLoc") << QStringLiteral("spotlog-legacy-no-picloc.mdb");
        QTest::newRow("without Pic, table Spotlog") << QStringLiteral("spotlog-legacy-no-pic.mdb");
        QTest::newRow("empty") << QStringLiteral("spotlog-empty.mdb");
    }

    void spotlogFiles()
    {
        QFETCH(QString, file);
        const JetTable expected = expectedSpotlog(file);
        const db::JetReader reader(jetTestFile(file));
        QCOMPARE(reader.formatName(), QStringLiteral("JET4"));
        QCOMPARE(reader.tableNames().size(), 1);
        // The name is taken from the file because its spelling differs between files, and the
        // calls below need it exactly as listed. Only the comparison that follows ignores case.
        const QString table = reader.tableNames().constFirst();
        QCOMPARE(table.toLower(), QStringLiteral("spotlog"));
        QCOMPARE(reader.columnNames(table), expected.columns);
        QCOMPARE(reader.rowCount(table), expected.rows.size());
        const QString difference =
            firstDifference(allRows(reader, table), expected, textColumns(expected));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The rows whose values libmdb alone would get wrong, looked at one by one.
    void awkwardValues()
    {
        const db::JetReader reader(jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb")));
        const QList<QVariantList> rows = allRows(reader, QStringLiteral("spotlog"));
        // Looks a row up by column 3, its registration. The other columns are addressed by number
        // too, so these checks hold only for a file with the full set of columns.
        const auto entry = [&](const QString &registration) {
            for (const QVariantList &row : rows) {
                if (row[3].toString() == registration)
                    return row;
            }
            return QVariantList();
        };
        QCOMPARE(entry(QStringLiteral("D-ABYA"))[6].toString().size(),
                 21208); // beyond the default bind size
        // A blank line inside a memo must come through as two pairs of CR and LF, neither
        // shortened nor turned into plain line feeds.
        QVERIFY(entry(QStringLiteral("PH-BFA"))[6].toString().contains(QStringLiteral("\r\n\r\n")));
        const QVariantList hbjma = entry(QStringLiteral("HB-JMA"));
        // The value must be present and empty. toString() alone gives "" for NULL as well, so both
        // checks are needed.
        QVERIFY(!hbjma[4].isNull());
        QCOMPARE(hbjma[4].toString(), QString());
        QCOMPARE(hbjma[7].toString(), QStringLiteral("D:\\Fotos\\Zürich\\HB-JMA.jpg"));
        // A row with NULL in every column has no registration to find it by, so whole rows are
        // searched. The search after it looks for the counterpart, a row whose values are all
        // present and empty, and the two must not be mixed up.
        const auto allNull = std::find_if(rows.begin(), rows.end(), [](const QVariantList &row) {
            return std::all_of(row.begin(), row.end(),
                               [](const QVariant &v) { return v.isNull(); });
        });
        const auto allEmpty = std::find_if(rows.begin(), rows.end(), [](const QVariantList &row) {
            return std::all_of(row.begin(), row.end(), [](const QVariant &v) {
                return !v.isNull() && v.toString().isEmpty();
            });
        });
        QVERIFY(allNull != rows.end());
        QVERIFY(allEmpty != rows.end());
    }

    void accessWrittenFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        QTest::newRow("Jet 3, Access 97")
            << QStringLiteral("real-access/testV1997.mdb") << QStringLiteral("JET3");
        QTest::newRow("Jet 3, Windows-1252 text")
            << QStringLiteral("real-access/testIndexCodesV1997.mdb") << QStringLiteral("JET3");
        QTest::newRow("Jet 4, memos")
            << QStringLiteral("real-access/test2V2000.mdb") << QStringLiteral("JET4");
        QTest::newRow("Jet 4, compressed Unicode")
            << QStringLiteral("real-access/testUnicodeCompV2003.mdb") << QStringLiteral("JET4");
    }

    void accessWrittenFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, format);
        const db::JetReader reader(jetTestFile(file));
        QCOMPARE(reader.formatName(), format);
        QMap<QString, JetTable> expected = expectedTables(file);
        QStringList tables = reader.tableNames();
        // The keys of a QMap come in ascending order, so the reader's list has to be sorted before
        // the two can be equal.
        tables.sort();
        QCOMPARE(tables, expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // Has to come before the comparison, where a "?" from the reader would otherwise
            // differ from the U+FFFD expected.
            undefinedBytesAsQuestionMarks(it.value());
            QCOMPARE(reader.columnNames(it.key()), it->columns);
            // Columns of other types are read as well, but their values are not compared. Their
            // names are, in the check above.
            const QString difference =
                firstDifference(allRows(reader, it.key()), *it, textColumns(*it));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(it.key() + QStringLiteral(": ") + difference));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        // 15 bytes taken 400 times make 6000, more than a page of 4096, so the file is not refused
        // merely for being short.
        QTest::newRow("text file")
            << QByteArray("not a database\n").repeated(400) << int(db::UnrecognizedFormat);
        // 20 bytes of signature and 4076 zeros make one page of 4096. The start is that of a real
        // file, so the refusal has to come from what follows the signature.
        QTest::newRow("Jet signature only")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4076, '\0')
            << int(db::UnrecognizedFormat);
        QTest::newRow("empty file") << QByteArray() << int(db::UnrecognizedFormat);
    }

    void refusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, error);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("Old.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out what is still buffered, which must be on disk before the reader opens
        // the file by its path.
        file.close();
        try {
            db::JetReader reader(path);
            // Reached only when the constructor has not thrown. It marks the test as failed and
            // returns, so a reader that accepts the file cannot pass.
            QFAIL("no error");
        } catch (const db::DbError &e) {
            QCOMPARE(e.number(), error);
        }
    }

    void missingFileAndTable()
    {
        QTemporaryDir directory;
        try {
            db::JetReader reader(directory.filePath(QStringLiteral("none.mdb")));
            QFAIL("no error");
        } catch (const db::DbError &e) {
            QCOMPARE(e.number(), int(db::FileNotFound));
        }
        const db::JetReader reader(jetTestFile(QStringLiteral("spotlog-empty.mdb")));
        try {
            reader.columnNames(QStringLiteral("SPOTLOG")); // names are taken exactly as listed
            QFAIL("no error");
        } catch (const db::DbError &e) {
            QCOMPARE(e.number(), int(db::TableNotFound));
        }
    }

    void throughReaderProgram_data() { spotlogFiles_data(); }

    void throughReaderProgram()
    {
        QFETCH(QString, file);
        const JetTable expected = expectedSpotlog(file);
        // The constructor has already started the program and taken in its description of the
        // file, so format, missing bytes and tables are known before any row is asked for.
        const db::JetReaderProcess reader(jetTestFile(file), testJetReader());
        QCOMPARE(reader.file().format, QStringLiteral("JET4"));
        QCOMPARE(reader.file().missingBytes, 0);
        QCOMPARE(reader.file().tables.size(), 1);
        const QString table = reader.file().tables.constFirst();
        QStringList columns;
        // No table has -1 rows, so a header that does not arrive is noticed even for the empty
        // file, where a starting value of 0 would look right.
        qint64 recorded = -1;
        QList<QVariantList> rows;
        const qint64 read = reader.readTable(
            table,
            [&](const db::JetTableHeader &header) {
                for (const db::JetColumn &column : header.columns) {
                    columns << column.name;
                    QVERIFY2(column.text, qPrintable(column.name + QLatin1Char(' ') + column.type));
                }
                recorded = header.rowCount;
            },
            [&](const QVariantList &row, const QList<db::DamagedValue> &damaged) {
                QVERIFY(damaged.isEmpty());
                rows << row;
            });
        QCOMPARE(columns, expected.columns);
        QCOMPARE(recorded, expected.rows.size());
        // Three counts have to agree with the expected table: the one announced in the header, the
        // one returned here, and the rows that arrived, which firstDifference checks.
        QCOMPARE(read, expected.rows.size());
        const QString difference = firstDifference(rows, expected, textColumns(expected));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Each file ends, every row read, and what could not be read whole is named.
    void damagedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("missingBytes");
        QTest::addColumn<QStringList>("damage");
        QTest::addColumn<QString>("notText");
        QTest::newRow("memo chain loops")
            << QStringLiteral("damaged/memo-lval-selfloop.mdb") << qint64(0)
            << QStringList{QStringLiteral("SP-LIA Info: its chain of long-value pages loops")}
            << QString();
        QTest::newRow("memo page unreadable")
            << QStringLiteral("damaged/memo-unreadable-lval.mdb") << qint64(0)
            << QStringList{QStringLiteral("SP-LIA Info: a long-value page of it cannot be read")}
            << QString();
        // One missing byte costs one row and no more. The row is still delivered, with its
        // registration, and the damage is marked for the row as a whole.
        QTest::newRow("cut by one byte")
            << QStringLiteral("damaged/cut-by-one-byte.mdb") << qint64(1)
            << QStringList{QStringLiteral("PR-GIJH *: the file's end cuts it off")} << QString();
        // Here the declared type is unusual and the values are sound, so no damage is expected and
        // the column is only reported as not being text.
        QTest::newRow("PicLoc declared Binary")
            << QStringLiteral("damaged/picloc-binary-type.mdb") << qint64(0) << QStringList()
            << QStringLiteral("PicLoc");
    }

    void damagedFiles()
    {
        QFETCH(QString, file);
        QFETCH(qint64, missingBytes);
        QFETCH(QStringList, damage);
        QFETCH(QString, notText);
        // The damaged files are measured against the sound one: the same columns and the same
        // number of rows. Damage may spoil a value but must not make a row disappear.
        const JetTable expected = expectedSpotlog(QStringLiteral("spotlog-jet4-v2000.mdb"));
        const db::JetReaderProcess reader(jetTestFile(file), testJetReader());
        QCOMPARE(reader.file().missingBytes, missingBytes);
        QList<db::JetColumn> columns;
        QList<ReadRow> rows;
        reader.readTable(
            QStringLiteral("spotlog"),
            [&](const db::JetTableHeader &header) { columns = header.columns; },
            [&](const QVariantList &row, const QList<db::DamagedValue> &damaged) {
                rows.append({row, damaged});
            });
        QCOMPARE(rows.size(), expected.rows.size());
        QStringList notTextColumns;
        for (const db::JetColumn &column : columns) {
            if (!column.text)
                notTextColumns << column.name + QLatin1Char(' ') + column.type;
        }
        // An empty notText means that every column must be text. Otherwise exactly one entry is
        // expected, the name with its declared type: "PicLoc Binary".
        QCOMPARE(notTextColumns, notText.isEmpty()
                                     ? QStringList()
                                     : QStringList{notText + QStringLiteral(" Binary")});
        // The whole list is compared, so damage reported in a sound row fails the test just as
        // missing damage does.
        QCOMPARE(damageOf(rows, expected.columns), damage);
    }

    // Whatever the reader does, the reading ends with a word, and the reader is gone.
    void readerFailures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("hangs before a word")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\n") + hangPast(FailureWatchdog)
            << QStringLiteral("made no progress");
        QTest::newRow("hangs after a few rows")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\n\"$READER\" \"$@\" | head -n 4\n") +
                   hangPast(FailureWatchdog)
            << QStringLiteral("made no progress");
        QTest::newRow("crashes")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\n\"$READER\" \"$@\" | head -n 4\nkill "
                              "-SEGV $$")
            << QStringLiteral("ended abnormally");
        QTest::newRow("stops early")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\n\"$READER\" \"$@\" | head -n 4")
            << QStringLiteral("ended before it had read the file whole");
        QTest::newRow("says nonsense")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\necho '{\"row\": '")
            << QStringLiteral("no readable message");
    }

    void readerFailures()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        QTemporaryDir directory;
        const QString pidFile = directory.filePath(QStringLiteral("pid"));
        db::JetReaderSetup setup = testJetReader(FailureWatchdog);
        setup.program = writeReaderScript(directory.filePath(QStringLiteral("reader")),
                                          QStringLiteral("PIDFILE='%1'\n").arg(pidFile) + script);
        const QString file = jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb"));
        try {
            db::JetReaderProcess(file, setup)
                .readTable(
                    QStringLiteral("spotlog"), [](const db::JetTableHeader &) {},
                    [](const QVariantList &, const QList<db::DamagedValue> &) {});
            QFAIL("no error");
        } catch (const db::DbError &error) {
            QCOMPARE(error.number(), int(db::UnrecognizedFormat));
            QVERIFY2(error.description().contains(message), qPrintable(error.description()));
        }
        const pid_t pid = pidIn(pidFile);
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid, 0), -1); // killed and reaped
    }

    void cancelKillsReader()
    {
        QTemporaryDir directory;
        const QString pidFile = directory.filePath(QStringLiteral("pid"));
        db::JetReaderSetup setup =
            hangingJetReader(directory.filePath(QStringLiteral("reader")),
                             QStringLiteral("echo $$ > '%1'\n").arg(pidFile));
        setup.cancelled = [&] { return pidIn(pidFile) > 0; };
        QVERIFY_THROWS_EXCEPTION(
            db::JetReadCancelled,
            db::JetReaderProcess(jetTestFile(QStringLiteral("spotlog-empty.mdb")), setup));
        QCOMPARE(::kill(pidIn(pidFile), 0), -1);
    }

    void passwords_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::newRow("protected")
            << QStringLiteral("spotlog-jet4-password.mdb") << QStringLiteral("Tr1-Star");
        QTest::newRow("same rows, no password")
            << QStringLiteral("spotlog-jet4-v2000.mdb") << QString();
        QTest::newRow("Access 2003")
            << QStringLiteral("real-access/testUnicodeCompV2003.mdb") << QString();
        // For the older format the expected answer is an empty text, the same as for a file
        // without a password.
        QTest::newRow("Jet 3") << QStringLiteral("real-access/testV1997.mdb") << QString();
    }

    void passwords()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QCOMPARE(db::jet4Password(jetTestFile(file)), password);
    }
};

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(JetReaderTest)
#include "tst_jetreader.moc"
