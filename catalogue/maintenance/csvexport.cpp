#include "csvexport.h"

#include "catalogue/schema/photorecord.h"
#include "platform/csv/csv.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlquote.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <unordered_map>
#include <vector>

namespace catalogue {
namespace {

constexpr size_t RowsPerRead = 500; // bound values per statement stay below the engine's limit
constexpr qsizetype WriteBlock = 1 << 20;

// The source's row ids in its order, from the key set the store makes for it, so the order
// is the one the grid shows.
std::vector<qint64> orderedKeys(db::Database &database, const db::Select &source)
{
    const auto entries = database.openRecordset(source);
    std::vector<qint64> keys;
    keys.reserve(size_t(entries->recordCount()));
    for (; !entries->eof(); entries->moveNext())
        keys.push_back(entries->bookmark());
    entries->close();
    return keys;
}

QByteArray headingRecord()
{
    QByteArray record;
    for (const QString &name : photoColumns()) {
        if (!record.isEmpty())
            record.append(',');
        csv::appendField(record, name.toUtf8());
    }
    return record.append(csv::RecordEnd);
}

class EntryWriter
{
public:
    EntryWriter(db::Database &database, QSaveFile &file)
        : database_(database), file_(file),
          select_(QStringLiteral("select rowid, %1 from spotlog where rowid in (%2)")
                      .arg(photoColumns().join(QLatin1Char(',')), QStringLiteral("%1")))
    {
    }

    // The entries of these keys, in their order; one removed meanwhile is left out.
    qint64 write(const qint64 *keys, size_t count)
    {
        std::unordered_map<qint64, size_t> slot;
        QVariantList ids;
        for (size_t i = 0; i < count; ++i) {
            slot.emplace(keys[i], i);
            ids << keys[i];
        }
        std::vector<QByteArray> records(count);
        const int columns = int(photoColumns().size());
        database_.scan(
            select_.arg(db::boundMarks(qsizetype(count))),
            [&](const db::Statement &row) {
                QByteArray &record = records[slot.at(row.int64(0))];
                for (int column = 1; column <= columns; ++column) {
                    if (column > 1)
                        record.append(',');
                    csv::appendField(record, row.utf8(column), row.isNull(column));
                }
                record.append(csv::RecordEnd);
                return true;
            },
            ids);
        qint64 written = 0;
        for (const QByteArray &record : records) {
            if (record.isEmpty())
                continue;
            pending_.append(record);
            ++written;
        }
        if (pending_.size() >= WriteBlock)
            flush();
        return written;
    }

    void flush()
    {
        if (file_.write(pending_) != pending_.size())
            throw std::runtime_error("write");
        pending_.clear();
    }

    void start(bool byteOrderMark)
    {
        if (byteOrderMark)
            pending_.append(csv::ByteOrderMark);
        pending_.append(headingRecord());
    }

private:
    db::Database &database_;
    QSaveFile &file_;
    QString select_;
    QByteArray pending_;
};

} // namespace

CsvExportOutcome exportCsv(const QString &databasePath, const db::Select &source,
                           const QString &target, bool byteOrderMark,
                           const std::atomic_bool &cancel, const CsvExportProgress &progress)
{
    CsvExportOutcome outcome;
    QSaveFile file(target);
    std::shared_ptr<db::Database> database;
    try {
        database = db::DbEngine::instance().openDatabase(databasePath);
        const std::vector<qint64> keys = orderedKeys(*database, source);
        const auto total = qint64(keys.size());
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("open");
        EntryWriter writer(*database, file);
        writer.start(byteOrderMark);
        QElapsedTimer clock;
        clock.start();
        for (size_t first = 0; first < keys.size() && !cancel; first += RowsPerRead) {
            outcome.written +=
                writer.write(keys.data() + first, std::min(RowsPerRead, keys.size() - first));
            if (progress && clock.elapsed() >= 100) {
                clock.restart();
                progress(std::min(qint64(first + RowsPerRead), total), total);
            }
        }
        outcome.cancelled = cancel;
        if (!outcome.cancelled) {
            writer.flush();
            if (!file.commit())
                throw std::runtime_error("commit");
            if (progress)
                progress(total, total);
        }
    } catch (const db::DbError &error) {
        outcome.error = error.description();
    } catch (const std::runtime_error &) {
        outcome.error = file.errorString();
    }
    if (outcome.cancelled || outcome.error)
        file.cancelWriting();
    if (database)
        database->close();
    return outcome;
}

} // namespace catalogue
