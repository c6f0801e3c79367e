#include "csvimport.h"

#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "csvexport.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"

#include <QElapsedTimer>
#include <QFile>

namespace catalogue {
namespace {

using GoodRecord = std::function<void(const std::vector<csv::Field> &fields)>;

// Only a file Skyfolio wrote with protected cells has apostrophes of its own to take off.
bool cellsProtected(const csv::Record &headings)
{
    return !headings.fields.empty() && headings.fields.back() == ProtectedCellsHeading;
}

void unprotectFields(csv::Record &record)
{
    for (csv::Field &field : record.fields) {
        if (field)
            csv::unprotect(*field);
    }
}

bool isBlankLine(const csv::Record &record)
{
    return record.fields.size() == 1 && !record.fields.front();
}

// Why the record cannot be imported; empty when it can.
QString fault(const csv::Record &record, const CsvMapping &mapping)
{
    if (!record.error.isEmpty())
        return record.error;
    if (record.fields.size() != size_t(mapping.headings.size()))
        return QStringLiteral("%1 fields where the first line names %2 columns")
            .arg(record.fields.size())
            .arg(mapping.headings.size());
    for (qsizetype i = 0; i < mapping.targets.size(); ++i) {
        const csv::Field &value = record.fields[size_t(i)];
        const QString &target = mapping.targets[i];
        const int length = target.isEmpty() ? 0 : columnLength(target);
        if (value && length > 0 && value->size() > length)
            return QStringLiteral("the %1 has %2 characters, more than its %3")
                .arg(target)
                .arg(value->size())
                .arg(length);
    }
    return {};
}

QString openError(const QFile &file)
{
    return QStringLiteral("%1 cannot be read: %2").arg(file.fileName(), file.errorString());
}

// Reads the file past its first line and hands over each good record.
CsvImportOutcome walkCsv(const QString &path, const CsvMapping &mapping,
                         const std::atomic_bool &cancel, const CsvImportProgress &progress,
                         const GoodRecord &take)
{
    CsvImportOutcome outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.error = openError(file);
        return outcome;
    }
    csv::Reader reader(file);
    csv::Record record;
    reader.next(record); // the headings
    const bool protectedCells = cellsProtected(record);
    QElapsedTimer clock;
    clock.start();
    while (reader.next(record)) {
        if (cancel) {
            outcome.cancelled = true;
            return outcome;
        }
        if (protectedCells)
            unprotectFields(record);
        if (isBlankLine(record))
            continue;
        if (QString why = fault(record, mapping); !why.isEmpty()) {
            outcome.bad.push_back({record.line, std::move(why)});
            continue;
        }
        take(record.fields);
        ++outcome.good;
        if (clock.elapsed() >= 100) {
            clock.restart();
            progress(reader.position(), file.size());
        }
    }
    progress(file.size(), file.size());
    return outcome;
}

} // namespace

CsvMapping matchColumns(const QStringList &headings)
{
    CsvMapping mapping{headings, {}};
    for (const QString &heading : headings) {
        QString target;
        for (const QString &column : photoColumns()) {
            if (column.compare(heading.trimmed(), Qt::CaseInsensitive) == 0 &&
                !mapping.targets.contains(column))
                target = column;
        }
        mapping.targets << target;
    }
    return mapping;
}

CsvFileStart readCsvStart(const QString &path, int sampleRecords)
{
    CsvFileStart start;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        start.error = openError(file);
        return start;
    }
    csv::Reader reader(file);
    csv::Record record;
    if (!reader.next(record)) {
        start.error = QStringLiteral("%1 is empty.").arg(path);
        return start;
    }
    if (!record.error.isEmpty()) {
        start.error = QStringLiteral("The first line of %1, which should name the columns, "
                                     "cannot be read: %2.")
                          .arg(path, record.error);
        return start;
    }
    for (const csv::Field &heading : record.fields)
        start.headings << heading.value_or(QString());
    const bool protectedCells = cellsProtected(record);
    while (int(start.samples.size()) < sampleRecords && reader.next(record)) {
        if (protectedCells)
            unprotectFields(record);
        start.samples.push_back(record);
    }
    return start;
}

CsvImportOutcome checkCsv(const QString &path, const CsvMapping &mapping,
                          const std::atomic_bool &cancel, const CsvImportProgress &progress)
{
    return walkCsv(path, mapping, cancel, progress, [](const std::vector<csv::Field> &) {});
}

CsvImportOutcome importCsv(const QString &databasePath, const QString &path,
                           const CsvMapping &mapping, const std::atomic_bool &cancel,
                           const CsvImportProgress &progress)
{
    QStringList columns;
    std::vector<size_t> fields; // the field of each of those columns
    for (qsizetype i = 0; i < mapping.targets.size(); ++i) {
        if (!mapping.targets[i].isEmpty()) {
            columns << mapping.targets[i];
            fields.push_back(size_t(i));
        }
    }
    const QString insert = insertEntryStatement(columns);
    CsvImportOutcome outcome;
    std::shared_ptr<db::Database> database;
    try {
        database = db::DbEngine::instance().openDatabase(databasePath);
        database->beginTrans();
        QVariantList values;
        std::vector<qint64> added;
        outcome =
            walkCsv(path, mapping, cancel, progress, [&](const std::vector<csv::Field> &record) {
                values.clear();
                for (const size_t field : fields) {
                    const csv::Field &value = record[field];
                    values << (value ? QVariant(*value) : QVariant());
                }
                database->execute(insert, values);
                added.push_back(lastAddedRow(*database));
            });
        if (outcome.cancelled || outcome.error) {
            database->rollback();
        } else {
            outcome.added = addedEntries(*database, added);
            database->commitTrans();
        }
    } catch (const db::DbError &error) {
        outcome.error = error.description();
        if (database && database->isOpen()) {
            try {
                database->rollback();
            } catch (const db::DbError &) {
            }
        }
    }
    if (database)
        database->close();
    return outcome;
}

} // namespace catalogue
