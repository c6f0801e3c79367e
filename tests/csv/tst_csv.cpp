// Writing and reading RFC 4180 records: what is written reads back the same, and broken
// records are told by the line they start on.
#include "platform/csv/csv.h"

#include <QBuffer>
#include <QTest>

namespace {

using Fields = std::vector<csv::Field>;

// Builds a whole file in memory: commas only between fields, and a record end after every record,
// the last one included.
QByteArray written(const std::vector<Fields> &records, bool byteOrderMark)
{
    QByteArray out = byteOrderMark ? csv::ByteOrderMark.toByteArray() : QByteArray();
    for (const Fields &record : records) {
        for (size_t i = 0; i < record.size(); ++i) {
            if (i > 0)
                out.append(',');
            const QByteArray utf8 = record[i] ? record[i]->toUtf8() : QByteArray();
            // Null and empty text both arrive as empty bytes, so the last argument alone tells
            // them apart.
            csv::appendField(out, utf8, !record[i]);
        }
        out.append(csv::RecordEnd);
    }
    return out;
}

// Takes the bytes by value because QBuffer needs an array it can point to while the reader runs.
// Broken records are collected like the others, with their error set.
std::vector<csv::Record> readAll(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    csv::Reader reader(buffer);
    std::vector<csv::Record> records;
    csv::Record record;
    while (reader.next(record))
        records.push_back(record);
    return records;
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Lets QTest carry the fields in a data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Fields)

class CsvTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QByteArray>("expected"); // the record as written
        QTest::newRow("plain") << Fields{text("KLM"), text("PH-BUA")}
                               << QByteArray("KLM,PH-BUA\r\n");
        // Null writes nothing and empty text writes two quotes, so null, empty, null gives a
        // comma, two quotes and a comma.
        QTest::newRow("null and empty")
            << Fields{std::nullopt, QString(), std::nullopt} << QByteArray(",\"\",\r\n");
        QTest::newRow("line breaks") << Fields{text("two\nlines"), text("cr\r\nlf")}
                                     << QByteArray("\"two\nlines\",\"cr\r\nlf\"\r\n");
        // A quote inside a field is doubled and the field enclosed, so a single quote becomes
        // four.
        QTest::newRow("quotes and commas")
            << Fields{text("the \"Queen\""), text("a,b"), text("\"")}
            << QByteArray("\"the \"\"Queen\"\"\",\"a,b\",\"\"\"\"\r\n");
        QTest::newRow("non-ASCII") << Fields{text("Österreich"), text("日本"), text("Zürich 🛩")}
                                   << QByteArray("Österreich,日本,Zürich 🛩\r\n");
        QTest::newRow("blanks kept")
            << Fields{text(" lead"), text("trail ")} << QByteArray(" lead,trail \r\n");
        // A record of one null is a bare line end, and must read back as one null field rather
        // than be skipped as a blank line.
        QTest::newRow("one null") << Fields{std::nullopt} << QByteArray("\r\n");
    }

    void roundTrip()
    {
        QFETCH(Fields, fields);
        QFETCH(QByteArray, expected);
        // The byte order mark must not end up in the first field. Each record is written twice, so
        // that the second one shows where the reader believes the first ended.
        for (const bool byteOrderMark : {false, true}) {
            const QByteArray bytes = written({fields, fields}, byteOrderMark);
            QCOMPARE(bytes, (byteOrderMark ? csv::ByteOrderMark.toByteArray() : QByteArray()) +
                                expected + expected);
            const std::vector<csv::Record> records = readAll(bytes);
            QCOMPARE(records.size(), size_t(2));
            for (const csv::Record &record : records) {
                QCOMPARE(record.error, QString());
                QCOMPARE(record.fields, fields);
            }
            QCOMPARE(records[0].line, 1);
            QCOMPARE(records[1].line, 1 + expected.count('\n'));
        }
    }

    // Files from elsewhere end their lines in LF or CR alone, and may lack the last one.
    void otherLineEnds()
    {
        // The first record ends in LF, the second in CR, and the third with the file.
        const auto records = readAll("a,b\nc,d\re,f");
        QCOMPARE(records.size(), size_t(3));
        QCOMPARE(records[1].fields, (Fields{text("c"), text("d")}));
        QCOMPARE(records[2].fields, (Fields{text("e"), text("f")}));
        // A CR alone also moves the line count on.
        QCOMPARE(records[2].line, 3);
    }

    void brokenRecords_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("brokenIndex");
        QTest::addColumn<qint64>("brokenLine");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("error");
        QTest::newRow("quote never closed")
            << QByteArray("a,b\r\n\"x\ny\",z\r\n\"open,c\r\nd,e\r\n") << 2 << qint64(4) << 3
            << "a quote opened on line 4 is never closed";
        QTest::newRow("text after the closing quote")
            << QByteArray("a,b\r\n\"x\"y,z\r\nc,d\r\n") << 1 << qint64(2) << 3
            << "text follows a closing quote on line 2";
        QTest::newRow("quote inside a plain field")
            << QByteArray("a,b\r\nc,d\"e\r\n") << 1 << qint64(2) << 2
            << "a quote stands inside a field without quotes on line 2";
        QTest::newRow("not UTF-8") << QByteArray("a,b\r\n\xff\xfe,c\r\n") << 1 << qint64(2) << 2
                                   << "the text is not UTF-8";
        QTest::newRow("NUL in a plain field")
            << QByteArrayLiteral("a,b\r\nNul\0Air,c\r\nd,e\r\n") << 1 << qint64(2) << 3
            << "a NUL character stands in a field on line 2";
        QTest::newRow("NUL in a quoted field, on its second line")
            << QByteArrayLiteral("a,b\r\n\"two\nli\0ne\",c\r\nd,e\r\n") << 1 << qint64(2) << 3
            << "a NUL character stands in a field on line 3";
    }

    void brokenRecords()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, brokenIndex);
        QFETCH(qint64, brokenLine);
        QFETCH(int, records);
        QFETCH(QString, error);
        const auto read = readAll(file);
        QCOMPARE(int(read.size()), records);
        // Exactly one record may carry an error; the ones around it must have none.
        for (int i = 0; i < records; ++i)
            QCOMPARE(read[size_t(i)].error, i == brokenIndex ? error : QString());
        QCOMPARE(read[size_t(brokenIndex)].line, brokenLine);
    }

    // Reading goes on after a broken record with the records that follow it.
    void readingGoesOnAfterABrokenRecord()
    {
        const auto read = readAll("\"x\"y,z\r\nc,d\r\n");
        QCOMPARE(read.size(), size_t(2));
        QCOMPARE(read[1].fields, (Fields{text("c"), text("d")}));
        // The broken record's line is still counted.
        QCOMPARE(read[1].line, 2);
    }

    // The position reaches the file's size, so progress ends at its end.
    void positionCountsBytes()
    {
        QByteArray bytes = csv::ByteOrderMark.toByteArray() + QByteArray("a,b\r\nc,d\r\n");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        csv::Reader reader(buffer);
        csv::Record record;
        QVERIFY(reader.next(record));
        // The mark takes 3 bytes and "a,b" with its CR LF 5, so the position is 8 after the first
        // record, although the buffer holds 13 bytes.
        QCOMPARE(reader.position(), 3 + 5);
        QVERIFY(reader.next(record));
        // The position is compared with the size only after next() has reported the end.
        QVERIFY(!reader.next(record));
        QCOMPARE(reader.position(), bytes.size());
    }
};

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(CsvTest)
#include "tst_csv.moc"
