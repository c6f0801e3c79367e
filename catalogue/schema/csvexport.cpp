#include "csvexport.h"

#include "catalogue/schema/photorecord.h"
#include "platform/csv/csv.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlquote.h"
#include "platform/files/fileerror.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <vector>

namespace catalogue {
namespace {

constexpr size_t RowsPerRead = 500; // bound values per statement stay below the engine's limit
constexpr qsizetype WriteBlock = 1 << 20;
// The entries are read in the order of their row ids, which visits each page of the table
// once instead of once per entry in the grid's order, and put back in that order in memory:
// about 120 bytes an entry.
constexpr size_t EntriesPerBatch = size_t(1) << 20;
// A page of a file without a password is then read from the mapping without a copy.
constexpr qint64 MappedBytes = qint64(1) << 31;

QByteArray headingRecord(csv::Formulas formulas)
{
    QStringList names = photoColumns();
    if (formulas == csv::Formulas::Protected)
        names << ProtectedCellsHeading;
    QByteArray record;
    for (const QString &name : names) {
        if (!record.isEmpty())
            record.append(',');
        csv::appendField(record, name.toUtf8());
    }
    return record.append(csv::RecordEnd);
}

struct Span
{
    qsizetype offset = -1; // -1: the entry was removed meanwhile
    qsizetype size = 0;
};

// One batch of entries as CSV records, each where the grid's order puts it.
class Batch
{
public:
    Batch(db::Database &database, csv::Formulas formulas, const qint64 *keys, size_t count)
        : database_(database), formulas_(formulas), keys_(keys), spans_(count)
    {
    }

    // Reads the entries in row id order, a statement at a time; false when cancelled.
    bool read(const std::atomic_bool &cancel, const std::function<void(size_t)> &readSoFar)
    {
        std::vector<std::pair<qint64, size_t>> byKey(spans_.size());
        for (size_t i = 0; i < spans_.size(); ++i)
            byKey[i] = {keys_[i], i};
        std::sort(byKey.begin(), byKey.end());
        for (size_t first = 0; first < byKey.size(); first += RowsPerRead) {
            if (cancel)
                return false;
            readRows(byKey.data() + first, std::min(RowsPerRead, byKey.size() - first));
            readSoFar(first);
        }
        return true;
    }

    // The records in the grid's order; removed entries are left out.
    qint64 appendTo(QByteArray &out, const std::function<void()> &flushWhenFull) const
    {
        qint64 written = 0;
        for (const Span &span : spans_) {
            if (span.offset < 0)
                continue;
            out.append(QByteArrayView(text_).sliced(span.offset, span.size));
            ++written;
            flushWhenFull();
        }
        return written;
    }

private:
    void readRows(const std::pair<qint64, size_t> *rows, size_t count)
    {
        static const QString select =
            QStringLiteral("select rowid, %1 from spotlog where rowid in (%2)")
                .arg(photoColumns().join(QLatin1Char(',')), QStringLiteral("%1"));
        std::unordered_map<qint64, size_t> position;
        QVariantList ids;
        for (size_t i = 0; i < count; ++i) {
            position.emplace(rows[i].first, rows[i].second);
            ids << rows[i].first;
        }
        const int columns = int(photoColumns().size());
        database_.scan(
            select.arg(db::boundMarks(qsizetype(count))),
            [&](const db::Statement &row) {
                Span &span = spans_[position.at(row.int64(0))];
                span.offset = text_.size();
                for (int column = 1; column <= columns; ++column) {
                    if (column > 1)
                        text_.append(',');
                    csv::appendField(text_, row.utf8(column), row.isNull(column), formulas_);
                }
                if (formulas_ == csv::Formulas::Protected)
                    text_.append(','); // the marking column stays empty
                text_.append(csv::RecordEnd);
                span.size = text_.size() - span.offset;
                return true;
            },
            ids);
    }

    db::Database &database_;
    const csv::Formulas formulas_;
    const qint64 *keys_;
    std::vector<Span> spans_;
    QByteArray text_;
};

// A failed open, write or commit of the file, with errno as the failing call left it.
struct FileFailure
{
    int systemError = 0;
};

[[noreturn]] void throwFileFailure()
{
    const int systemError = errno;
    throw FileFailure{systemError};
}

class FileWriter
{
public:
    explicit FileWriter(QSaveFile &file) : file_(file) {}

    QByteArray &pending() { return pending_; }

    void flushWhenFull()
    {
        if (pending_.size() >= WriteBlock)
            flush();
    }

    void flush()
    {
        if (file_.write(pending_) != pending_.size())
            throwFileFailure();
        pending_.clear();
    }

private:
    QSaveFile &file_;
    QByteArray pending_;
};

} // namespace

CsvExportOutcome exportCsv(const QString &databasePath, const db::Select &source,
                           const QString &target, const CsvExportChoice &choice,
                           const std::atomic_bool &cancel, const CsvExportProgress &progress)
{
    CsvExportOutcome outcome;
    QSaveFile file(target);
    std::shared_ptr<db::Database> database;
    try {
        database = db::DbEngine::instance().openDatabase(databasePath);
        database->execute(QStringLiteral("PRAGMA mmap_size = %1").arg(MappedBytes));
        const std::vector<qint64> keys = database->rowIds(source);
        const auto total = qint64(keys.size());
        // Unbuffered, a full disk fails the write that meets it; a buffered last write would
        // fail only in the commit, which Qt then reports done over a partial file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throwFileFailure();
        FileWriter writer(file);
        if (choice.byteOrderMark)
            writer.pending().append(csv::ByteOrderMark);
        writer.pending().append(headingRecord(choice.formulas));
        QElapsedTimer clock;
        clock.start();
        for (size_t first = 0; first < keys.size() && !outcome.cancelled;
             first += EntriesPerBatch) {
            Batch batch(*database, choice.formulas, keys.data() + first,
                        std::min(EntriesPerBatch, keys.size() - first));
            outcome.cancelled = !batch.read(cancel, [&](size_t read) {
                if (progress && clock.elapsed() >= 100) {
                    clock.restart();
                    progress(qint64(first + read), total);
                }
            });
            if (!outcome.cancelled)
                outcome.written +=
                    batch.appendTo(writer.pending(), [&writer] { writer.flushWhenFull(); });
        }
        if (!outcome.cancelled) {
            writer.flush();
            if (!file.commit())
                throwFileFailure();
            if (progress)
                progress(total, total);
        }
    } catch (const db::DbError &error) {
        outcome.error = error.description();
    } catch (const FileFailure &failure) {
        outcome.error = files::failureCause(file, failure.systemError);
    }
    if (outcome.cancelled || outcome.error)
        file.cancelWriting();
    if (database)
        database->close();
    return outcome;
}

} // namespace catalogue
