#include "jettestdata.h"

#include "catalogue/schema/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QTime>

namespace {

// For "spotlog-empty.mdb" this reads "spotlog-empty.expected.json". A file that cannot be opened
// ends the test program, while one that is not valid JSON gives an empty object.
QJsonObject expectedJson(const QString &mdbName)
{
    QString name = mdbName;
    name.replace(QStringLiteral(".mdb"), QStringLiteral(".expected.json"));
    QFile file(jetTestFile(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test file %s", qPrintable(file.fileName()));
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList texts(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue value : array.toArray())
        out << value.toString();
    return out;
}

// JSON null becomes a null QVariant, which is what the reader gives for NULL.
JetTable table(const QJsonObject &object)
{
    JetTable table{texts(object.value(QStringLiteral("columns"))),
                   texts(object.value(QStringLiteral("types"))),
                   {}};
    for (const QJsonValue row : object.value(QStringLiteral("rows")).toArray()) {
        QVariantList values;
        for (const QJsonValue value : row.toArray())
            values << (value.isNull() ? QVariant() : QVariant(value.toString()));
        table.rows << values;
    }
    return table;
}

QVariant inCatalogue(const QString &column, const QString &type, const QVariant &value)
{
    if (value.isNull())
        return value;
    const QString text = value.toString();
    if (type == QLatin1String("Yes/No")) {
        const bool yes = text == QLatin1String("true");
        if (column == catalogue::column::Pic)
            return yes ? catalogue::PictureMark : QString();
        return yes ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    if (type != QLatin1String("Date/Time"))
        return value;
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime time = QTime::fromString(text.mid(11), Qt::ISODate);
    if (time == QTime(0, 0))
        return catalogue::dateTakenText(date);
    return catalogue::dateTakenText(date) + QLatin1Char(' ') +
           time.toString(time.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

} // namespace

QString jetTestFile(const QString &name)
{
    return QStringLiteral(SKYFOLIO_JET_TEST_DATA "/") + name;
}

void addSpotlogFileRows(WithPassword withPassword)
{
    QTest::addColumn<QString>("file");
    QTest::newRow("all columns") << QStringLiteral("spotlog-jet4-v2000.mdb");
    if (withPassword == WithPassword::Yes)
        QTest::newRow("password") << QStringLiteral("spotlog-jet4-password.mdb");
    QTest::newRow("without PicLoc") << QStringLiteral("spotlog-legacy-no-picloc.mdb");
    QTest::newRow("without Pic, table Spotlog") << QStringLiteral("spotlog-legacy-no-pic.mdb");
    QTest::newRow("empty") << QStringLiteral("spotlog-empty.mdb");
    QTest::newRow("numbers, dates, yes/no, IDs")
        << QStringLiteral("typed/spotlog-typed-columns.mdb");
    QTest::newRow("Byte, Integer, Double") << QStringLiteral("typed/spotlog-typed-numbers.mdb");
}

JetTable expectedSpotlog(const QString &mdbName, QString *password)
{
    const QJsonObject object = expectedJson(mdbName);
    if (password)
        *password = object.value(QStringLiteral("password")).toString();
    return table(object);
}

JetTable expectedCatalogue(const QString &mdbName)
{
    JetTable table = expectedSpotlog(mdbName);
    for (QVariantList &row : table.rows) {
        for (qsizetype c = 0; c < row.size() && c < table.types.size(); ++c)
            row[c] = inCatalogue(table.columns[c], table.types[c], row[c]);
    }
    return table;
}

qsizetype windowsPicturePaths(const JetTable &table)
{
    const qsizetype picLoc = table.columns.indexOf(QStringLiteral("PicLoc"));
    // Older layouts have no PicLoc column and so no paths to count.
    if (picLoc < 0)
        return 0;
    // Four backslashes reach the pattern, where they match two: the start of a network path.
    const QRegularExpression windows(QStringLiteral("^([A-Za-z]:|\\\\\\\\)"));
    return std::count_if(table.rows.begin(), table.rows.end(), [&](const QVariantList &row) {
        return windows.match(row[picLoc].toString()).hasMatch();
    });
}

QMap<QString, JetTable> expectedTables(const QString &mdbName)
{
    const QJsonObject tables = expectedJson(mdbName).value(QStringLiteral("tables")).toObject();
    QMap<QString, JetTable> out;
    for (auto it = tables.begin(); it != tables.end(); ++it)
        out.insert(it.key(), table(it.value().toObject()));
    return out;
}

QString differenceFromExpected(const QString &cataloguePath, const QString &mdbName,
                               const QString &password)
{
    const JetTable expected = expectedCatalogue(mdbName);
    db::OpenOptions options;
    options.connect = QStringLiteral(";pwd=") + password;
    const auto database = db::DbEngine::instance().openDatabase(cataloguePath, options);
    const auto entries = database->openRecordset(QStringLiteral("spotlog"));
    if (entries->recordCount() != expected.rows.size())
        return QStringLiteral("%1 entries instead of %2")
            .arg(entries->recordCount())
            .arg(expected.rows.size());
    for (qint64 r = 0; r < entries->recordCount(); ++r) {
        for (int f = 0; f < entries->fieldCount(); ++f) {
            const qsizetype c = expected.columns.indexOf(entries->fieldName(f));
            const QVariant want = c < 0 ? QVariant() : expected.rows[r][c];
            const QVariant got = entries->valueAt(r, f);
            if (got.isNull() != want.isNull() || got.toString() != want.toString())
                return QStringLiteral("entry %1 %2: got %3, expected %4")
                    .arg(r)
                    .arg(entries->fieldName(f),
                         got.isNull() ? QStringLiteral("NULL") : got.toString().left(60),
                         want.isNull() ? QStringLiteral("NULL") : want.toString().left(60));
        }
    }
    return {};
}

jet::JetReaderSetup testJetReader(std::chrono::milliseconds watchdog)
{
    return {QStringLiteral(SKYFOLIO_JET_READER), watchdog, {}};
}

QString writeReaderScript(const QString &path, const QString &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // Both texts go in with one arg call, so a %1 inside body stays as written.
    file.write(QStringLiteral("#!/bin/sh\nREADER='%1'\n%2\n")
                   .arg(QStringLiteral(SKYFOLIO_JET_READER), body)
                   .toUtf8());
    file.close();
    // A newly written file is not executable, and the script has to be started like a program.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

QString hangPast(std::chrono::milliseconds watchdog)
{
    const auto seconds =
        std::chrono::ceil<std::chrono::seconds>(watchdog) + std::chrono::seconds(3);
    return QStringLiteral("exec sleep %1").arg(seconds.count());
}

jet::JetReaderSetup hangingJetReader(const QString &scriptPath, const QString &before)
{
    jet::JetReaderSetup setup = testJetReader(CancelWatchdog);
    setup.program = writeReaderScript(scriptPath, before + hangPast(CancelWatchdog));
    return setup;
}
