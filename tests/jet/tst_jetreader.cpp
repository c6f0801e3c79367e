// Reading Access/Jet files: tables, columns, and every value exactly (NULL apart from ""),
// in this process and through the reader program; damaged files end with what they lack
// named, and a reader that hangs or dies ends the reading.
#include "platform/db/dberror.h"
#include "platform/jet/jetpassword.h"
#include "platform/jet/jetreader.h"
#include "platform/jet/jetreaderprocess.h"
#include "platform/jet/jetvalues.h"
#include "tests/support/jettestdata.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <limits>

namespace {

using namespace std::chrono_literals;

// Short: it is what ends the reading of a reader that hangs.
constexpr auto FailureWatchdog = 300ms;

struct ReadRow
{
    QVariantList values;
    QList<jet::DamagedValue> damaged;
};

QList<ReadRow> allRowsAndDamage(const jet::JetReader &reader, const QString &table)
{
    QList<ReadRow> rows;
    reader.readRows(table, [&](const QVariantList &row, const QList<jet::DamagedValue> &damaged) {
        rows.append({row, damaged});
    });
    return rows;
}

QList<QVariantList> allRows(const jet::JetReader &reader, const QString &table)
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
    const qsizetype registration = columns.indexOf(QStringLiteral("Registration"));
    for (const ReadRow &row : rows) {
        for (const jet::DamagedValue &damage : row.damaged)
            out << QStringLiteral("%1 %2: %3")
                       .arg(row.values.value(registration).toString(),
                            columns.value(damage.column, QStringLiteral("*")), damage.reason);
    }
    return out;
}

pid_t pidIn(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
}

// The first differing cell, so a failure names the row and column at fault.
QString firstDifference(const QList<QVariantList> &actual, const JetTable &expected,
                        const QList<int> &columns)
{
    if (actual.size() != expected.rows.size())
        return QStringLiteral("%1 rows instead of %2").arg(actual.size()).arg(expected.rows.size());
    for (qsizetype r = 0; r < actual.size(); ++r) {
        for (const int c : columns) {
            const QVariant &got = actual[r].value(c);
            const QVariant &want = expected.rows[r].value(c);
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
    return {};
}

bool isText(const JetTable &table, qsizetype column)
{
    return table.types.isEmpty() || table.types[column] == QLatin1String("TEXT") ||
           table.types[column] == QLatin1String("MEMO");
}

QList<int> textColumns(const JetTable &table)
{
    QList<int> columns;
    for (int c = 0; c < table.columns.size(); ++c) {
        if (isText(table, c))
            columns << c;
    }
    return columns;
}

QList<int> allColumns(const JetTable &table)
{
    QList<int> columns;
    for (int c = 0; c < table.columns.size(); ++c)
        columns << c;
    return columns;
}

// A plain decimal: no exponent, no ".0", no trailing zeros after the point.
bool isPlainDecimal(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    return plain.match(text).hasMatch();
}

// Whether the reader's text says what Jackcess read from a file that Access wrote. Jackcess
// writes numbers as Java does (3245.0, -3.5134E-4, a Byte signed), currency with four
// decimals, and leaves the seconds out of a date-time when they are zero.
bool sameValue(const QString &jackcessType, const QString &got, const QString &want)
{
    if (jackcessType == QLatin1String("BYTE"))
        return got == QString::number(quint8(qint8(want.toInt())));
    if (jackcessType == QLatin1String("DOUBLE"))
        return isPlainDecimal(got) && got.toDouble() == want.toDouble();
    if (jackcessType == QLatin1String("FLOAT"))
        return isPlainDecimal(got) && got.toFloat() == want.toFloat();
    if (jackcessType == QLatin1String("MONEY")) {
        QString plain = want;
        while (plain.endsWith(QLatin1Char('0')))
            plain.chop(1);
        if (plain.endsWith(QLatin1Char('.')))
            plain.chop(1);
        return got == plain;
    }
    if (jackcessType == QLatin1String("SHORT_DATE_TIME"))
        return got == (want.size() == 16 ? want + QStringLiteral(":00") : want);
    return got == want; // INT, LONG, BOOLEAN (true, false), GUID
}

// The first cell of a column of another type than text that the reader gives otherwise than
// Jackcess: an OLE Object value must come as NULL and be named as damage.
QString firstTypedDifference(const QList<ReadRow> &rows, const JetTable &expected)
{
    if (rows.size() != expected.rows.size())
        return QStringLiteral("%1 rows instead of %2").arg(rows.size()).arg(expected.rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<int> damaged;
        for (const jet::DamagedValue &damage : rows[r].damaged)
            damaged << damage.column;
        for (int c = 0; c < expected.columns.size(); ++c) {
            if (isText(expected, c))
                continue;
            const QVariant got = rows[r].values.value(c);
            const QVariant want = expected.rows[r].value(c);
            const bool ole = expected.types[c] == QLatin1String("OLE");
            const bool right =
                ole ? got.isNull() && damaged.contains(c) == !want.isNull()
                    : !damaged.contains(c) && got.isNull() == want.isNull() &&
                          (got.isNull() ||
                           sameValue(expected.types[c], got.toString(), want.toString()));
            if (!right)
                return QStringLiteral("row %1 column %2 (%3): got %4, expected %5")
                    .arg(r)
                    .arg(expected.columns[c], expected.types[c],
                         got.isNull() ? QStringLiteral("NULL") : got.toString(),
                         want.isNull() ? QStringLiteral("NULL") : want.toString().left(40));
        }
    }
    return {};
}

QList<QVariantList> valuesOf(const QList<ReadRow> &rows)
{
    QList<QVariantList> values;
    for (const ReadRow &row : rows)
        values << row.values;
    return values;
}

// mdbtools writes "?" where Windows-1252 leaves a byte undefined; the expected file has U+FFFD.
void undefinedBytesAsQuestionMarks(JetTable &table)
{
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
    void spotlogFiles_data() { addSpotlogFileRows(WithPassword::Yes); }

    // Every value as text (a yes/no value as a bool) that says exactly what is stored.
    void spotlogFiles()
    {
        QFETCH(QString, file);
        const JetTable expected = expectedSpotlog(file);
        const jet::JetReader reader(jetTestFile(file));
        QCOMPARE(reader.formatName(), QStringLiteral("JET4"));
        QCOMPARE(reader.tableNames().size(), 1);
        const QString table = reader.tableNames().constFirst();
        QCOMPARE(table.toLower(), QStringLiteral("spotlog"));
        QCOMPARE(reader.columnNames(table), expected.columns);
        QCOMPARE(reader.rowCount(table), expected.rows.size());
        const QString difference =
            firstDifference(allRows(reader, table), expected, allColumns(expected));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The rows whose values libmdb alone would get wrong, looked at one by one.
    void awkwardValues()
    {
        const jet::JetReader reader(jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb")));
        const QList<QVariantList> rows = allRows(reader, QStringLiteral("spotlog"));
        const auto entry = [&](const QString &registration) {
            for (const QVariantList &row : rows) {
                if (row[3].toString() == registration)
                    return row;
            }
            return QVariantList();
        };
        QCOMPARE(entry(QStringLiteral("D-ABYA"))[6].toString().size(),
                 21208); // beyond the default bind size
        QVERIFY(entry(QStringLiteral("PH-BFA"))[6].toString().contains(QStringLiteral("\r\n\r\n")));
        const QVariantList hbjma = entry(QStringLiteral("HB-JMA"));
        QVERIFY(!hbjma[4].isNull());
        QCOMPARE(hbjma[4].toString(), QString());
        QCOMPARE(hbjma[7].toString(), QStringLiteral("D:\\Fotos\\Zürich\\HB-JMA.jpg"));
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
        const jet::JetReader reader(jetTestFile(file));
        QCOMPARE(reader.formatName(), format);
        QMap<QString, JetTable> expected = expectedTables(file);
        QStringList tables = reader.tableNames();
        tables.sort();
        QCOMPARE(tables, expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            undefinedBytesAsQuestionMarks(it.value());
            QCOMPARE(reader.columnNames(it.key()), it->columns);
            const QList<ReadRow> rows = allRowsAndDamage(reader, it.key());
            QString difference = firstDifference(valuesOf(rows), *it, textColumns(*it));
            if (difference.isEmpty())
                difference = firstTypedDifference(rows, *it);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(it.key() + QStringLiteral(": ") + difference));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        QTest::newRow("text file")
            << QByteArray("not a database\n").repeated(400) << int(db::UnrecognizedFormat);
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
        file.close();
        try {
            jet::JetReader reader(path);
            QFAIL("no error");
        } catch (const db::DbError &e) {
            QCOMPARE(e.number(), error);
        }
    }

    void missingFileAndTable()
    {
        QTemporaryDir directory;
        try {
            jet::JetReader reader(directory.filePath(QStringLiteral("none.mdb")));
            QFAIL("no error");
        } catch (const db::DbError &e) {
            QCOMPARE(e.number(), int(db::FileNotFound));
        }
        const jet::JetReader reader(jetTestFile(QStringLiteral("spotlog-empty.mdb")));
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
        const jet::JetReaderProcess reader(jetTestFile(file), testJetReader());
        QCOMPARE(reader.file().format, QStringLiteral("JET4"));
        QCOMPARE(reader.file().missingBytes, 0);
        QCOMPARE(reader.file().tables.size(), 1);
        const QString table = reader.file().tables.constFirst();
        QStringList columns;
        QStringList types;
        qint64 recorded = -1;
        QList<QVariantList> rows;
        const qint64 read = reader.readTable(
            table,
            [&](const jet::JetTableHeader &header) {
                for (const jet::JetColumn &column : header.columns) {
                    columns << column.name;
                    types << column.type;
                    QVERIFY2(column.text, qPrintable(column.name + QLatin1Char(' ') + column.type));
                }
                recorded = header.rowCount;
            },
            [&](const QVariantList &row, const QList<jet::DamagedValue> &damaged) {
                QVERIFY(damaged.isEmpty());
                rows << row;
            });
        QCOMPARE(columns, expected.columns);
        for (qsizetype c = 0; c < expected.types.size(); ++c) {
            if (!isText(expected, c))
                QCOMPARE(types.value(c), expected.types[c]);
        }
        QCOMPARE(recorded, expected.rows.size());
        QCOMPARE(read, expected.rows.size());
        const QString difference = firstDifference(rows, expected, allColumns(expected));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A column that holds no text as Access declares it: each value that is not empty comes
    // as NULL and named, never NULL in silence; the other columns are read as they are.
    void columnsWithoutText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::newRow("Airline declared OLE Object")
            << QStringLiteral("typed/spotlog-airline-ole.mdb") << QStringLiteral("Airline")
            << QStringLiteral("OLE Object");
        QTest::newRow("PicLoc declared Binary")
            << QStringLiteral("damaged/picloc-binary-type.mdb") << QStringLiteral("PicLoc")
            << QStringLiteral("Binary");
    }

    void columnsWithoutText()
    {
        QFETCH(QString, file);
        QFETCH(QString, column);
        QFETCH(QString, type);
        JetTable expected = expectedSpotlog(QStringLiteral("spotlog-jet4-v2000.mdb"));
        const qsizetype c = expected.columns.indexOf(column);
        QStringList named;
        for (QVariantList &row : expected.rows) {
            if (!row[c].toString().isEmpty()) {
                named << QStringLiteral("%1 %2: the column is declared %3, which holds no text")
                             .arg(row[3].toString(), column, type);
                row[c] = QVariant();
            }
        }
        const jet::JetReaderProcess reader(jetTestFile(file), testJetReader());
        QList<jet::JetColumn> columns;
        QList<ReadRow> rows;
        reader.readTable(
            QStringLiteral("spotlog"),
            [&](const jet::JetTableHeader &header) { columns = header.columns; },
            [&](const QVariantList &row, const QList<jet::DamagedValue> &damaged) {
                rows.append({row, damaged});
            });
        QStringList notText;
        for (const jet::JetColumn &each : columns) {
            if (!each.text)
                notText << each.name + QLatin1Char(' ') + each.type;
        }
        QCOMPARE(notText, QStringList{column + QLatin1Char(' ') + type});
        QVERIFY(named.size() > 100);
        QCOMPARE(damageOf(rows, expected.columns), named);
        const QString difference = firstDifference(valuesOf(rows), expected, allColumns(expected));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The text of each fixed-size type, at the edges of its range.
    void fixedSizeValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("text"); // null: no value of that type
        const auto hex = [](const char *digits) { return QByteArray::fromHex(digits); };
        const auto number = [](auto value) {
            return QByteArray(reinterpret_cast<const char *>(&value), sizeof(value));
        };
        const auto decimal = [](bool negative, quint32 high, quint32 low) {
            // A sign byte, then four 32-bit words, most significant first, each little-endian.
            QByteArray stored(1, negative ? '\x80' : '\0');
            for (const quint32 word : {0u, high, 0u, low})
                stored += QByteArray(reinterpret_cast<const char *>(&word), 4);
            return stored;
        };
        using T = jet::JetType;
        QTest::newRow("Byte is unsigned")
            << int(T::Byte) << hex("ff") << 0 << QStringLiteral("255");
        QTest::newRow("Integer") << int(T::Integer) << hex("0080") << 0 << QStringLiteral("-32768");
        QTest::newRow("Long Integer")
            << int(T::LongInteger) << number(qint32(-7)) << 0 << QStringLiteral("-7");
        QTest::newRow("Long Integer cut short")
            << int(T::LongInteger) << hex("010000") << 0 << QString();
        QTest::newRow("Currency, whole")
            << int(T::Currency) << number(qint64(30000)) << 0 << QStringLiteral("3");
        QTest::newRow("Currency, cents")
            << int(T::Currency) << number(qint64(-5000)) << 0 << QStringLiteral("-0.5");
        QTest::newRow("Currency, lowest")
            << int(T::Currency) << number(std::numeric_limits<qint64>::min()) << 0
            << QStringLiteral("-922337203685477.5808");
        QTest::newRow("Single") << int(T::Single) << number(1.1f) << 0 << QStringLiteral("1.1");
        QTest::newRow("Single, whole")
            << int(T::Single) << number(3.0f) << 0 << QStringLiteral("3");
        QTest::newRow("Single, negative zero")
            << int(T::Single) << number(-0.0f) << 0 << QStringLiteral("0");
        QTest::newRow("Single, NaN")
            << int(T::Single) << number(std::numeric_limits<float>::quiet_NaN()) << 0 << QString();
        QTest::newRow("Double") << int(T::Double) << number(0.1) << 0 << QStringLiteral("0.1");
        QTest::newRow("Double, large")
            << int(T::Double) << number(1e20) << 0 << QStringLiteral("100000000000000000000");
        QTest::newRow("Double, small")
            << int(T::Double) << number(-2.5e-7) << 0 << QStringLiteral("-0.00000025");
        QTest::newRow("Double, infinite")
            << int(T::Double) << number(std::numeric_limits<double>::infinity()) << 0 << QString();
        QTest::newRow("Decimal") << int(T::Decimal) << decimal(true, 0, 1234) << 2
                                 << QStringLiteral("-12.34");
        QTest::newRow("Decimal, leading zeros")
            << int(T::Decimal) << decimal(false, 0, 5) << 4 << QStringLiteral("0.0005");
        QTest::newRow("Decimal, whole")
            << int(T::Decimal) << decimal(false, 0, 100) << 2 << QStringLiteral("1");
        QTest::newRow("Decimal, past 64 bits") << int(T::Decimal) << decimal(false, 1, 0) << 0
                                               << QStringLiteral("18446744073709551616");
        QTest::newRow("Decimal cut short") << int(T::Decimal) << hex("00010203") << 0 << QString();
        QTest::newRow("Date") << int(T::DateTime) << number(36000.0) << 0
                              << QStringLiteral("1998-07-24T00:00:00");
        QTest::newRow("Date and time")
            << int(T::DateTime) << number(36000.75) << 0 << QStringLiteral("1998-07-24T18:00:00");
        QTest::newRow("before 1899-12-30")
            << int(T::DateTime) << number(-1.25) << 0 << QStringLiteral("1899-12-29T06:00:00");
        QTest::newRow("a hair before midnight") << int(T::DateTime) << number(0.9999999999) << 0
                                                << QStringLiteral("1899-12-31T00:00:00");
        QTest::newRow("no date") << int(T::DateTime) << number(1e10) << 0 << QString();
        QTest::newRow("Replication ID")
            << int(T::ReplicationId) << hex("00112233445566778899aabbccddeeff") << 0
            << QStringLiteral("{33221100-5544-7766-8899-AABBCCDDEEFF}");
        QTest::newRow("Text is no fixed-size type") << int(T::Text) << hex("41") << 0 << QString();
    }

    void fixedSizeValues()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, stored);
        QFETCH(int, scale);
        QFETCH(QString, text);
        const std::optional<QString> got = jet::jetFixedValueText(type, stored, scale);
        QCOMPARE(got.has_value(), !text.isNull());
        if (got)
            QCOMPARE(*got, text);
    }

    // Each file ends, every row read, and what could not be read whole is named.
    void damagedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("missingBytes");
        QTest::addColumn<QStringList>("damage");
        QTest::newRow("memo chain loops")
            << QStringLiteral("damaged/memo-lval-selfloop.mdb") << qint64(0)
            << QStringList{QStringLiteral("SP-LIA Info: its chain of long-value pages loops")};
        QTest::newRow("memo page unreadable")
            << QStringLiteral("damaged/memo-unreadable-lval.mdb") << qint64(0)
            << QStringList{QStringLiteral("SP-LIA Info: a long-value page of it cannot be read")};
        QTest::newRow("cut by one byte")
            << QStringLiteral("damaged/cut-by-one-byte.mdb") << qint64(1)
            << QStringList{QStringLiteral("PR-GIJH *: the file's end cuts it off")};
    }

    void damagedFiles()
    {
        QFETCH(QString, file);
        QFETCH(qint64, missingBytes);
        QFETCH(QStringList, damage);
        const JetTable expected = expectedSpotlog(QStringLiteral("spotlog-jet4-v2000.mdb"));
        const jet::JetReaderProcess reader(jetTestFile(file), testJetReader());
        QCOMPARE(reader.file().missingBytes, missingBytes);
        QList<ReadRow> rows;
        reader.readTable(
            QStringLiteral("spotlog"), [](const jet::JetTableHeader &) {},
            [&](const QVariantList &row, const QList<jet::DamagedValue> &damaged) {
                rows.append({row, damaged});
            });
        QCOMPARE(rows.size(), expected.rows.size());
        QCOMPARE(damageOf(rows, expected.columns), damage);
    }

    // Whatever the reader does, the reading ends with a word, and the reader is gone.
    void readerFailures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        // Short where the watchdog is what ends the reading; elsewhere the reader's end does, and
        // the watchdog leaves room for a slow machine (a sanitizer build under load).
        QTest::addColumn<int>("watchdogMs");
        const int failureWatchdogMs = int(FailureWatchdog.count());
        QTest::newRow("hangs before a word")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\n") + hangPast(FailureWatchdog)
            << QStringLiteral("made no progress") << failureWatchdogMs;
        QTest::newRow("hangs after a few rows")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\n\"$READER\" \"$@\" | head -n 4\n") +
                   hangPast(FailureWatchdog)
            << QStringLiteral("made no progress") << failureWatchdogMs;
        QTest::newRow("crashes")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\n\"$READER\" \"$@\" | head -n 4\nkill "
                              "-SEGV $$")
            << QStringLiteral("ended abnormally") << 60000;
        QTest::newRow("stops early")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\n\"$READER\" \"$@\" | head -n 4")
            << QStringLiteral("ended before it had read the file whole") << 60000;
        QTest::newRow("says nonsense")
            << QStringLiteral("echo $$ > \"$PIDFILE\"\necho '{\"row\": '")
            << QStringLiteral("no readable message") << 60000;
    }

    void readerFailures()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        QFETCH(int, watchdogMs);
        QTemporaryDir directory;
        const QString pidFile = directory.filePath(QStringLiteral("pid"));
        jet::JetReaderSetup setup = testJetReader(std::chrono::milliseconds(watchdogMs));
        setup.program = writeReaderScript(directory.filePath(QStringLiteral("reader")),
                                          QStringLiteral("PIDFILE='%1'\n").arg(pidFile) + script);
        const QString file = jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb"));
        try {
            jet::JetReaderProcess(file, setup)
                .readTable(
                    QStringLiteral("spotlog"), [](const jet::JetTableHeader &) {},
                    [](const QVariantList &, const QList<jet::DamagedValue> &) {});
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
        jet::JetReaderSetup setup =
            hangingJetReader(directory.filePath(QStringLiteral("reader")),
                             QStringLiteral("echo $$ > '%1'\n").arg(pidFile));
        setup.cancelled = [&] { return pidIn(pidFile) > 0; };
        QVERIFY_THROWS_EXCEPTION(
            jet::JetReadCancelled,
            jet::JetReaderProcess(jetTestFile(QStringLiteral("spotlog-empty.mdb")), setup));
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
        QTest::newRow("Jet 3") << QStringLiteral("real-access/testV1997.mdb") << QString();
    }

    void passwords()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QCOMPARE(jet::jet4Password(jetTestFile(file)), password);
    }
};

QTEST_GUILESS_MAIN(JetReaderTest)
#include "tst_jetreader.moc"
