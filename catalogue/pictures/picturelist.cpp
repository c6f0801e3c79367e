#include "picturelist.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/picturefile.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "shared/errorboundary.h"
#include "shared/programdirectory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>
#include <QThreadPool>
#include <atomic>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace catalogue {
namespace {

// Table order (the order the rows were added in), a slice at a time: each slice is one short
// read, so the main window can save between two, and no file is asked about while reading.
const QString SliceSource = QStringLiteral(
    "SELECT SPOTLOG.rowid, SPOTLOG.PicLoc, SPOTLOG.Airline, SPOTLOG.Type, SPOTLOG.Registration "
    "FROM SPOTLOG WHERE SPOTLOG.rowid > ? ORDER BY SPOTLOG.rowid LIMIT 8192;");
const QString CountSource = QStringLiteral("SELECT count(*) FROM SPOTLOG;");
// The positions of the columns in SliceSource; a change to the order there has to be made here
// too.
enum Column { RowId, PicLoc, Airline, Type, Registration };

// Heterogeneous lookup: a text already seen is found from the row's bytes without a copy.
struct BytesHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        return std::hash<std::string_view>()(text);
    }
};
template <typename Value>
using ByText = std::unordered_map<std::string, Value, BytesHash, std::equal_to<>>;

// The view points into the row's own bytes, so whatever is kept beyond the row has to be copied
// out of it.
std::string_view bytes(const db::Statement &row, int column)
{
    const QByteArrayView text = row.utf8(column);
    return {text.data(), std::size_t(text.size())};
}

// Each distinct value becomes one string, shared by every entry that has it: catalogues name
// the same airlines and types many times.
class SharedTexts
{
public:
    std::optional<QString> at(const db::Statement &row, int column)
    {
        // Null is kept apart from an empty text, because the caption treats them differently.
        if (row.isNull(column))
            return std::nullopt;
        const std::string_view key = bytes(row, column);
        auto found = texts_.find(key);
        if (found == texts_.end())
            found = texts_.emplace(std::string(key), QString::fromUtf8(row.utf8(column))).first;
        return found->second;
    }

private:
    ByText<QString> texts_;
};

// A linked file: the path it names, and whether it exists once the file system was asked.
struct LinkedFile
{
    QString path;
    std::optional<bool> exists;
};

// Each distinct path is asked about once, however many entries link it.
class LinkedFiles
{
public:
    LinkedFile *at(const db::Statement &row)
    {
        const std::string_view key = bytes(row, PicLoc);
        auto found = files_.find(key);
        if (found == files_.end()) {
            found =
                files_
                    .emplace(std::string(key),
                             LinkedFile{pictureFilePath(QString::fromUtf8(row.utf8(PicLoc))), {}})
                    .first;
            // Only a path met for the first time is queued; one from an earlier slice already has
            // its answer.
            unasked_.push_back(&found->second);
        }
        return &found->second;
    }

    void askFileSystem()
    {
        // Afterwards every file handed out so far has its exists set, which FillPictureList counts
        // on when it reads the value unchecked.
        for (LinkedFile *file : unasked_)
            file->exists = entryPictureExists(file->path);
        unasked_.clear();
    }

private:
    ByText<LinkedFile> files_; // its nodes stay where they are
    std::vector<LinkedFile *> unasked_;
};

// A row that names a picture, held back until its slice is read and the files have been asked
// about. The file pointer leads into LinkedFiles, which must outlive it.
struct Candidate
{
    qint64 rowId;
    const LinkedFile *file;
    std::optional<QString> airline, type;
    std::optional<std::string> registration; // made a string only for a picture that exists
};

std::optional<std::string> rawText(const db::Statement &row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return std::string(bytes(row, column));
}

QString decoded(const std::optional<std::string> &utf8)
{
    return utf8 ? QString::fromUtf8(QByteArrayView(utf8->data(), qsizetype(utf8->size())))
                : QString();
}

// Counts every row, with or without a picture, as the progress sum in FillPictureList does.
qint64 entryCount(db::Database &database)
{
    const auto count = database.openRecordset(CountSource, db::RecordsetType::Snapshot);
    return count->value(0).toLongLong();
}

} // namespace

// With a Null airline, type A320 and a Null registration this gives "A320 - unknown"; an airline
// that is empty but not Null still gets its separator, giving " - A320 - unknown".
QString ThumbEntry::Caption() const
{
    const QLatin1StringView separator(" - ");
    const QStringView unknown(u"unknown");
    QString caption;
    if (!airlineNull)
        caption.append(Airline).append(separator);
    return caption.append(typeNull ? unknown : QStringView(Type))
        .append(separator)
        .append(registrationNull ? unknown : QStringView(Registration));
}

PictureList FillPictureList(const std::function<void(int)> &progress,
                            const std::function<bool()> &cancelled)
{
    PictureList list;
    LinkedFiles files;
    SharedTexts texts;
    const auto database = db::DbEngine::instance().openDatabase(
        shared::ProgramDirectory::dataFilePath(CatalogueFileName), db::OpenOptions::onePass());
    const qint64 total = entryCount(*database);
    // Starting from the lowest value lets the first slice take in negative row ids too.
    qint64 read = 0, lastRowId = std::numeric_limits<qint64>::min();
    std::vector<Candidate> slice;
    while (!(cancelled && cancelled())) {
        // Of 20000 rows, 8192 read gives 40 and 16384 gives 81. The count is taken only once, so
        // rows added during the read could pass it, hence the cap; an empty table reports 100 at
        // once.
        if (progress)
            progress(total > 0 ? int(std::min<qint64>(read * 100 / total, 100)) : 100);
        slice.clear();
        qint64 sliceRows = 0;
        database->scan(SliceSource,
                       [&](const db::Statement &row) {
                           ++sliceRows;
                           // Moved on for every row, also one without a picture; otherwise a slice
                           // of nothing but Null paths would be read again without end.
                           lastRowId = row.int64(RowId);
                           if (!row.isNull(PicLoc))
                               slice.push_back({lastRowId, files.at(row), texts.at(row, Airline),
                                                texts.at(row, Type), rawText(row, Registration)});
                           return true;
                       },
                       {lastRowId});
        read += sliceRows;
        // Only an empty slice ends the read, not a short one: 20000 rows come as 8192, 8192, 3616
        // and 0. The extra round also reports the last percentage.
        if (sliceRows == 0)
            break;
        files.askFileSystem();
        for (const Candidate &entry : slice) {
            if (!*entry.file->exists)
                continue;
            list.push_back({entry.airline.value_or(QString()), decoded(entry.registration),
                            entry.type.value_or(QString()), entry.file->path, !entry.airline,
                            !entry.type, !entry.registration, entry.rowId});
        }
    }
    database->close();
    return list;
}

// The worker holds a share of this, so the flag can still be read after the builder is gone.
struct PictureListBuilder::Run
{
    std::atomic_bool cancelled = false;
};

PictureListBuilder::PictureListBuilder(QObject *parent) : QObject(parent) {}

PictureListBuilder::~PictureListBuilder()
{
    cancel();
}

QProgressBar *PictureListBuilder::makeProgressBar()
{
    auto *bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("ListProgress"));
    bar->setRange(0, 100);
    bar->setMaximumWidth(200);
    bar->hide();
    return bar;
}

void PictureListBuilder::start(QProgressBar *bar)
{
    // An earlier run is dropped first, or two runs would move the same bar and both deliver a
    // list.
    cancel();
    bar_ = bar;
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->show();
    auto run = std::make_shared<Run>();
    run_ = run;
    QPointer<PictureListBuilder> self(this);
    // The worker reports through queued calls; a builder gone or cancelled hears nothing.
    auto post = [self, run](auto &&call) {
        QMetaObject::invokeMethod(
            qApp,
            [self, run, call] {
                // Tested inside the queued call, on the thread that owns the widgets, and not on
                // the worker, where the builder could go between the test and the call.
                if (self && !run->cancelled)
                    call(self.data());
            },
            Qt::QueuedConnection);
    };
    QThreadPool::globalInstance()->start([run, post] {
        PictureList list;
        std::exception_ptr error;
        // An exception must not leave the pool thread, so it is carried over and thrown again in
        // deliver(), where it can be shown over the bar's window.
        try {
            list = FillPictureList(
                [&](int percent) {
                    post([percent](PictureListBuilder *b) { b->bar_->setValue(percent); });
                },
                [&] { return bool(run->cancelled); });
        } catch (...) {
            error = std::current_exception();
        }
        // A cancelled run gets here as well, with the part it has read; post() then drops it.
        auto result = std::make_shared<const PictureList>(std::move(list));
        post([result, error](PictureListBuilder *b) { b->deliver(result, error); });
    });
}

void PictureListBuilder::deliver(std::shared_ptr<const PictureList> list, std::exception_ptr error)
{
    // Cleared before the signal goes out, so a slot that calls start() keeps its new run.
    run_.reset();
    bar_->hide();
    if (error)
        shared::guarded(bar_->window(), [&] { std::rethrow_exception(error); });
    else
        emit finished(std::move(list));
}

void PictureListBuilder::cancel()
{
    // Only raises the flag and does not wait: the worker looks at it between slices and may go on
    // for a while.
    if (run_)
        run_->cancelled = true;
    run_.reset();
}

} // namespace catalogue
