#include "recordset.h"

#include "dberror.h"
#include "sortkeys.h"
#include "sqlquote.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace db {
namespace {

constexpr qint64 PageRows = 64;
constexpr size_t CachedPages = 16;

[[noreturn]] void throwNoCurrentRecord()
{
    throw DbError(NoCurrentRecord, QStringLiteral("No current record."));
}

} // namespace

Recordset::Recordset(std::shared_ptr<Connection> connection, Select select)
    : connection_(std::move(connection)), select_(std::move(select))
{
    loadKeys();
    position_ = recordCount() > 0 ? 0 : -1;
}

Recordset::Recordset(std::shared_ptr<Connection> connection, const QString &sql,
                     const QVariantList &params)
    : connection_(std::move(connection))
{
    loadSnapshot(sql, params);
    position_ = recordCount() > 0 ? 0 : -1;
}

Recordset::~Recordset() = default;

void Recordset::loadKeys()
{
    pageStatement_.emplace(connection_->prepare(
        QStringLiteral("select %1.rowid, %2 from %1 where rowid in (%3)")
            .arg(quotedName(select_.table), select_.columnSql(), boundMarks(int(PageRows)))));
    for (int i = 1; i < pageStatement_->columnCount(); ++i)
        fieldNames_ << pageStatement_->columnName(i);
    const auto keyed = keyedRead(select_, sortkeys::currentKeys(*connection_, select_.table));
    if (!keyed)
        loadKeysInOrder(select_.idSql(), select_.values());
    else if (keyed->filter.isEmpty())
        loadKeysInOrder(keyed->ids, keyed->idValues);
    else
        loadFilteredKeys(*keyed);
    // Sorting the ids here lets the engine read them from the smallest index instead of
    // walking the whole table in its own order.
    if (select_.orderBy.empty())
        std::sort(keys_.begin(), keys_.end());
}

// The filter reads the table in its own order and the order comes from the keys' index: two
// single passes, where one query joining them would seek once per row.
void Recordset::loadFilteredKeys(const KeyedRead &keyed)
{
    Statement passing = connection_->prepare(keyed.filter);
    passing.bind(keyed.filterValues);
    std::vector<qint64> passed;
    while (passing.step())
        passed.push_back(passing.int64(0));
    std::sort(passed.begin(), passed.end());
    Statement ordered = connection_->prepare(keyed.ids);
    ordered.bind(keyed.idValues);
    while (ordered.step()) {
        const qint64 id = ordered.int64(0);
        if (std::binary_search(passed.begin(), passed.end(), id))
            keys_.push_back(id);
    }
}

void Recordset::loadKeysInOrder(const QString &sql, const QVariantList &params)
{
    Statement keys = connection_->prepare(sql);
    keys.bind(params);
    // Plain growth: a final shrink would briefly need the whole set twice.
    while (keys.step())
        keys_.push_back(keys.int64(0));
}

void Recordset::loadSnapshot(const QString &sql, const QVariantList &params)
{
    Statement statement = connection_->prepare(sql);
    statement.bind(params);
    const int columns = statement.columnCount();
    for (int i = 0; i < columns; ++i)
        fieldNames_ << statement.columnName(i);
    while (statement.step()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << statement.value(i);
        snapshotRows_.push_back(std::move(row));
    }
}

QString Recordset::fieldName(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw DbError(ItemNotFound, QStringLiteral("Item not found in this collection."));
    return fieldNames_.at(field);
}

int Recordset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fieldNames_.size(); ++i) {
        if (fieldNames_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Recordset::requireField(const QString &name) const
{
    const int field = fieldIndex(name);
    if (field < 0)
        throw DbError(ItemNotFound,
                      QStringLiteral("Item not found in this collection: %1.").arg(name));
    return field;
}

QVariant Recordset::value(int field) const
{
    requireOpen();
    fieldName(field);
    if (editMode_ != EditMode::None)
        return pending_.at(field);
    requireCurrent();
    return rowAt(position_).at(field);
}

QVariant Recordset::value(const QString &name) const
{
    return value(requireField(name));
}

void Recordset::setValue(int field, const QVariant &value)
{
    fieldName(field);
    if (editMode_ == EditMode::None)
        throw DbError(UpdateWithoutEdit,
                      QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    pending_[field] = value;
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    setValue(requireField(name), value);
}

QVariant Recordset::valueAt(qint64 position, int field) const
{
    requireOpen();
    fieldName(field);
    if (position < 0 || position >= recordCount())
        throw DbError(InvalidArgument, QStringLiteral("Invalid argument."));
    return rowAt(position).at(field);
}

bool Recordset::removedAt(qint64 position) const
{
    requireOpen();
    if (position < 0 || position >= recordCount())
        throw DbError(InvalidArgument, QStringLiteral("Invalid argument."));
    if (!isKeySet())
        return false;
    const Page &page = pageAt(position);
    return page.removed.at(size_t(position - page.first));
}

const QVariantList &Recordset::rowAt(qint64 position) const
{
    if (!isKeySet())
        return snapshotRows_.at(size_t(position));
    const Page &page = pageAt(position);
    return page.rows.at(size_t(position - page.first));
}

const Recordset::Page &Recordset::pageAt(qint64 position) const
{
    const qint64 first = position - position % PageRows;
    auto page =
        std::find_if(pages_.begin(), pages_.end(), [&](const Page &p) { return p.first == first; });
    if (page == pages_.end()) {
        Page loaded = readPage(first, std::min<qint64>(first + PageRows, recordCount()));
        if (pages_.size() >= CachedPages)
            pages_.erase(
                std::min_element(pages_.begin(), pages_.end(), [](const Page &a, const Page &b) {
                    return a.lastUse < b.lastUse;
                }));
        pages_.push_back(std::move(loaded));
        page = pages_.end() - 1;
    }
    page->lastUse = ++pageClock_;
    return *page;
}

// One statement for the whole page: one read transaction instead of one per row.
Recordset::Page Recordset::readPage(qint64 first, qint64 last) const
{
    QVariantList ids;
    for (qint64 p = first; p < first + PageRows; ++p)
        ids << (p < last ? QVariant(keys_[size_t(p)]) : QVariant());
    pageStatement_->reset();
    pageStatement_->bind(ids);
    QHash<qint64, QVariantList> found;
    while (pageStatement_->step()) {
        QVariantList row;
        row.reserve(fieldCount());
        for (int i = 1; i <= fieldCount(); ++i)
            row << pageStatement_->value(i);
        found.insert(pageStatement_->int64(0), std::move(row));
    }
    pageStatement_->reset();
    Page page;
    page.first = first;
    page.rows.reserve(size_t(last - first));
    page.removed.reserve(size_t(last - first));
    for (qint64 p = first; p < last; ++p) {
        const auto row = found.constFind(keys_[size_t(p)]);
        page.removed.push_back(row == found.cend());
        // a removed row reads as nulls
        page.rows.push_back(row == found.cend() ? QVariantList(fieldCount()) : row.value());
    }
    return page;
}

void Recordset::invalidateRows() const
{
    pages_.clear();
}

bool Recordset::bof() const
{
    return recordCount() == 0 || (!currentDeleted_ && position_ < 0);
}

bool Recordset::eof() const
{
    return recordCount() == 0 || (!currentDeleted_ && position_ >= recordCount());
}

bool Recordset::hasCurrentRow() const
{
    return !currentDeleted_ && position_ >= 0 && position_ < recordCount();
}

void Recordset::requireCurrent() const
{
    if (currentDeleted_)
        throw DbError(RecordDeleted, QStringLiteral("Record is deleted."));
    if (!hasCurrentRow())
        throwNoCurrentRecord();
}

bool Recordset::isUpdatable() const
{
    return isKeySet() && select_.selectsWholeRows() && !connection_->isReadOnly();
}

void Recordset::requireUpdatable() const
{
    if (!isUpdatable())
        throw DbError(ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
}

qint64 Recordset::recordCount() const
{
    return isKeySet() ? qint64(keys_.size()) : qint64(snapshotRows_.size());
}

template <typename Call> void Recordset::notify(Call call)
{
    const auto listeners = listeners_; // a listener may detach itself
    for (RecordsetListener *listener : listeners)
        call(*listener);
}

void Recordset::requireOpen() const
{
    if (closed_)
        throw DbError(ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    connection_->requireOpen();
}

void Recordset::close()
{
    closed_ = true;
    pageStatement_.reset();
    std::vector<qint64>().swap(keys_);
    std::vector<QVariantList>().swap(snapshotRows_);
    pages_.clear();
    editMode_ = EditMode::None;
    pending_.clear();
}

void Recordset::moveTo(qint64 position)
{
    requireOpen();
    notify([](RecordsetListener &l) { l.recordsetLeavingRow(); });
    // Moving away abandons a pending AddNew or Edit, as the engine does.
    editMode_ = EditMode::None;
    pending_.clear();
    currentDeleted_ = false;
    position_ = position;
    notify([](RecordsetListener &l) { l.recordsetMoved(); });
}

void Recordset::moveFirst()
{
    requireOpen();
    if (recordCount() == 0)
        throwNoCurrentRecord();
    moveTo(0);
}

void Recordset::moveLast()
{
    requireOpen();
    if (recordCount() == 0)
        throwNoCurrentRecord();
    moveTo(recordCount() - 1);
}

void Recordset::moveNext()
{
    requireOpen();
    if (eof())
        throwNoCurrentRecord();
    // After Delete the next row has already slid into the deleted one's place.
    moveTo(currentDeleted_ ? position_ : position_ + 1);
}

void Recordset::movePrevious()
{
    requireOpen();
    if (bof())
        throwNoCurrentRecord();
    moveTo(position_ - 1);
}

qint64 Recordset::absolutePosition() const
{
    return hasCurrentRow() ? position_ : -1;
}

void Recordset::setAbsolutePosition(qint64 position)
{
    requireOpen();
    if (position < 0 || position >= recordCount())
        throw DbError(InvalidArgument, QStringLiteral("Invalid argument."));
    moveTo(position);
}

double Recordset::percentPosition() const
{
    if (!hasCurrentRow())
        return 0.0;
    return 100.0 * double(position_ + 1) / double(recordCount());
}

void Recordset::addNew()
{
    requireOpen();
    requireUpdatable();
    notify([](RecordsetListener &l) { l.recordsetLeavingRow(); });
    editMode_ = EditMode::AddNew;
    pending_ = QVariantList(fieldCount());
    notify([](RecordsetListener &l) { l.recordsetMoved(); });
}

void Recordset::edit()
{
    requireUpdatable();
    requireCurrent();
    pending_ = rowAt(position_);
    editMode_ = EditMode::Edit;
}

void Recordset::cancelUpdate()
{
    const bool wasAdding = editMode_ == EditMode::AddNew;
    editMode_ = EditMode::None;
    pending_.clear();
    if (wasAdding)
        notify([](RecordsetListener &l) { l.recordsetMoved(); });
}

void Recordset::update()
{
    if (editMode_ == EditMode::None)
        throw DbError(UpdateWithoutEdit,
                      QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    if (editMode_ == EditMode::AddNew)
        insertPending();
    else
        updateCurrent();
}

void Recordset::insertPending()
{
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!pending_.at(i).isValid())
            continue;
        columns << quotedName(fieldNames_.at(i));
        values << pending_.at(i);
    }
    const QString table = quotedName(select_.table);
    notify([](RecordsetListener &l) { l.recordsetWriting(std::nullopt); });
    connection_->run(columns.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                                       : QStringLiteral("insert into %1 (%2) values (%3)")
                                             .arg(table, columns.join(QLatin1Char(',')),
                                                  boundMarks(columns.size())),
                     values);
    const qint64 key = connection_->lastInsertRowId();
    notify([&](RecordsetListener &l) { l.recordsetWritten(key); });
    const qint64 position = recordCount();
    // New rows join the end of the set; the row current before AddNew is current again.
    notify([&](RecordsetListener &l) { l.recordsetRowAboutToBeInserted(position); });
    keys_.push_back(key);
    invalidateRows(); // the last cached page may have been short
    lastModified_ = key;
    editMode_ = EditMode::None;
    pending_.clear();
    notify([&](RecordsetListener &l) { l.recordsetRowInserted(position); });
    notify([](RecordsetListener &l) { l.recordsetMoved(); });
}

void Recordset::updateCurrent()
{
    requireCurrent();
    const QVariantList &stored = rowAt(position_);
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < fieldCount(); ++i) {
        if (pending_.at(i).isValid() == stored.at(i).isValid() && pending_.at(i) == stored.at(i))
            continue;
        assignments << quotedName(fieldNames_.at(i)) + QStringLiteral(" = ?");
        values << pending_.at(i);
    }
    const qint64 key = keys_[size_t(position_)];
    if (!assignments.isEmpty()) {
        values << key;
        notify([&](RecordsetListener &l) { l.recordsetWriting(key); });
        connection_->run(
            QStringLiteral("update %1 set %2 where rowid = ?")
                .arg(quotedName(select_.table), assignments.join(QStringLiteral(", "))),
            values);
        notify([&](RecordsetListener &l) { l.recordsetWritten(key); });
    }
    invalidateRows();
    lastModified_ = key;
    editMode_ = EditMode::None;
    pending_.clear();
    notify([&](RecordsetListener &l) { l.recordsetRowChanged(position_); });
}

void Recordset::remove()
{
    requireOpen();
    requireUpdatable();
    if (editMode_ == EditMode::AddNew)
        throwNoCurrentRecord();
    requireCurrent();
    const qint64 key = keys_[size_t(position_)];
    notify([&](RecordsetListener &l) { l.recordsetWriting(key); });
    connection_->run(
        QStringLiteral("delete from %1 where rowid = ?").arg(quotedName(select_.table)), {key});
    notify([&](RecordsetListener &l) { l.recordsetWritten(key); });
    notify([&](RecordsetListener &l) { l.recordsetRowAboutToBeRemoved(position_); });
    keys_.erase(keys_.begin() + position_);
    invalidateRows();
    editMode_ = EditMode::None;
    currentDeleted_ = true;
    notify([&](RecordsetListener &l) { l.recordsetRowRemoved(position_); });
}

Bookmark Recordset::bookmark() const
{
    requireCurrent();
    return isKeySet() ? keys_[size_t(position_)] : position_;
}

void Recordset::setBookmark(Bookmark bookmark)
{
    if (!moveToBookmark(bookmark))
        throw DbError(NotValidBookmark, QStringLiteral("Not a valid bookmark."));
}

bool Recordset::moveToBookmark(Bookmark bookmark)
{
    requireOpen();
    qint64 position = -1;
    if (isKeySet()) {
        const auto found = std::find(keys_.begin(), keys_.end(), bookmark);
        position = found == keys_.end() ? -1 : qint64(found - keys_.begin());
    } else if (bookmark >= 0 && bookmark < recordCount()) {
        position = bookmark;
    }
    if (position < 0)
        return false;
    moveTo(position);
    return true;
}

Bookmark Recordset::lastModified() const
{
    if (!lastModified_)
        throw DbError(NotValidBookmark, QStringLiteral("Not a valid bookmark."));
    return *lastModified_;
}

void Recordset::findFirst(const std::vector<Select::Condition> &criteria)
{
    requireOpen();
    if (!isKeySet())
        throw DbError(NotSupported,
                      QStringLiteral("Operation is not supported for this type of object."));
    const Select meeting{.table = select_.table, .where = criteria};
    Statement statement = connection_->prepare(meeting.idSql());
    statement.bind(meeting.values());
    QSet<qint64> matching;
    while (statement.step())
        matching.insert(statement.int64(0));
    const auto found = std::find_if(keys_.begin(), keys_.end(),
                                    [&](qint64 key) { return matching.contains(key); });
    noMatch_ = found == keys_.end();
    if (!noMatch_)
        moveTo(qint64(found - keys_.begin()));
}

void Recordset::addListener(RecordsetListener *listener)
{
    listeners_.push_back(listener);
}

void Recordset::removeListener(RecordsetListener *listener)
{
    std::erase(listeners_, listener);
}

} // namespace db
