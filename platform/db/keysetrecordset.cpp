#include "keysetrecordset.h"

#include "sortkeys.h"
#include "sqlquote.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace db {
namespace {

constexpr qint64 PageRows = 64;
constexpr size_t CachedPages = 16;

template <typename Test> std::optional<qint64> firstPosition(const RowIds &keys, Test test)
{
    const qint64 found = keys.find(test);
    return found < 0 ? std::nullopt : std::optional<qint64>(found);
}

} // namespace

KeySetRecordset::KeySetRecordset(std::shared_ptr<Connection> connection, Select select)
    : Recordset(std::move(connection)), select_(std::move(select))
{
    loadKeys();
    start(*pageStatement_, 1);
}

void KeySetRecordset::loadKeys()
{
    pageStatement_.emplace(connection().prepare(
        QStringLiteral("select %1.rowid, %2 from %1 where rowid in (%3)")
            .arg(quotedName(select_.table), select_.columnSql(), boundMarks(int(PageRows)))));
    const auto keyed = keyedRead(select_, sortkeys::currentKeys(connection(), select_.table));
    if (!keyed)
        loadKeysInOrder(select_.idSql(), select_.values());
    else if (keyed->filter.isEmpty())
        loadKeysInOrder(keyed->ids, keyed->idValues);
    else
        loadFilteredKeys(*keyed);
    // Sorting the ids here lets the engine read them from the smallest index instead of
    // walking the whole table in its own order.
    if (select_.orderBy.empty())
        keys_.sort();
}

// The filter reads the table in its own order and the order comes from the keys' index: two
// single passes, where one query joining them would seek once per row.
void KeySetRecordset::loadFilteredKeys(const KeyedRead &keyed)
{
    Statement passing = connection().prepare(keyed.filter);
    passing.bind(keyed.filterValues);
    std::vector<qint64> passed;
    while (passing.step())
        passed.push_back(passing.int64(0));
    std::sort(passed.begin(), passed.end());
    Statement ordered = connection().prepare(keyed.ids);
    ordered.bind(keyed.idValues);
    while (ordered.step()) {
        const qint64 id = ordered.int64(0);
        if (std::binary_search(passed.begin(), passed.end(), id))
            keys_.push_back(id);
    }
}

void KeySetRecordset::loadKeysInOrder(const QString &sql, const QVariantList &params)
{
    Statement keys = connection().prepare(sql);
    keys.bind(params);
    // Plain growth: a final shrink would briefly need the whole set twice.
    while (keys.step())
        keys_.push_back(keys.int64(0));
}

bool KeySetRecordset::isUpdatable() const
{
    return select_.selectsWholeRows() && !connection().isReadOnly();
}

const QVariantList &KeySetRecordset::rowAt(qint64 position) const
{
    const Page &page = pageAt(position);
    return page.rows.at(size_t(position - page.first));
}

bool KeySetRecordset::removedElsewhere(qint64 position) const
{
    const Page &page = pageAt(position);
    return page.removed.at(size_t(position - page.first));
}

const KeySetRecordset::Page &KeySetRecordset::pageAt(qint64 position) const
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
KeySetRecordset::Page KeySetRecordset::readPage(qint64 first, qint64 last) const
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

void KeySetRecordset::invalidateRows() const
{
    pages_.clear();
}

void KeySetRecordset::release()
{
    pageStatement_.reset();
    keys_.release();
    pages_.clear();
}

void KeySetRecordset::update()
{
    requireEditing();
    if (editMode() == EditMode::AddNew)
        insertPending();
    else
        updateCurrent();
}

void KeySetRecordset::insertPending()
{
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!pending().at(i).isValid())
            continue;
        columns << quotedName(fieldName(i));
        values << pending().at(i);
    }
    const QString table = quotedName(select_.table);
    notify([](RecordsetListener &l) { l.recordsetWriting(std::nullopt); });
    connection().run(columns.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                                       : QStringLiteral("insert into %1 (%2) values (%3)")
                                             .arg(table, columns.join(QLatin1Char(',')),
                                                  boundMarks(columns.size())),
                     values);
    const qint64 key = connection().lastInsertRowId();
    notify([&](RecordsetListener &l) { l.recordsetWritten(key); });
    const qint64 at = recordCount();
    // New rows join the end of the set; the row current before AddNew is current again.
    notify([&](RecordsetListener &l) { l.recordsetRowAboutToBeInserted(at); });
    keys_.push_back(key);
    invalidateRows(); // the last cached page may have been short
    stored(key);
    notify([&](RecordsetListener &l) { l.recordsetRowInserted(at); });
    notify([](RecordsetListener &l) { l.recordsetMoved(); });
}

void KeySetRecordset::updateCurrent()
{
    requireCurrent();
    const QVariantList &current = rowAt(position());
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < fieldCount(); ++i) {
        const QVariant &typed = pending().at(i);
        if (typed.isValid() == current.at(i).isValid() && typed == current.at(i))
            continue;
        assignments << quotedName(fieldName(i)) + QStringLiteral(" = ?");
        values << typed;
    }
    const qint64 key = keyAt(position());
    if (!assignments.isEmpty()) {
        values << key;
        notify([&](RecordsetListener &l) { l.recordsetWriting(key); });
        connection().run(
            QStringLiteral("update %1 set %2 where rowid = ?")
                .arg(quotedName(select_.table), assignments.join(QStringLiteral(", "))),
            values);
        notify([&](RecordsetListener &l) { l.recordsetWritten(key); });
    }
    invalidateRows();
    stored(key);
    notify([&](RecordsetListener &l) { l.recordsetRowChanged(position()); });
}

void KeySetRecordset::remove()
{
    requireOpen();
    requireUpdatable();
    if (editMode() == EditMode::AddNew)
        throwNoCurrentRecord();
    requireCurrent();
    const qint64 at = position();
    const qint64 key = keyAt(at);
    notify([&](RecordsetListener &l) { l.recordsetWriting(key); });
    connection().run(
        QStringLiteral("delete from %1 where rowid = ?").arg(quotedName(select_.table)), {key});
    notify([&](RecordsetListener &l) { l.recordsetWritten(key); });
    notify([&](RecordsetListener &l) { l.recordsetRowAboutToBeRemoved(at); });
    keys_.erase(size_t(at));
    invalidateRows();
    currentRemoved();
    notify([&](RecordsetListener &l) { l.recordsetRowRemoved(at); });
}

std::optional<qint64> KeySetRecordset::positionOf(Bookmark bookmark) const
{
    return firstPosition(keys_, [&](qint64 key) { return key == bookmark; });
}

std::optional<qint64>
KeySetRecordset::firstMeeting(const std::vector<Select::Condition> &criteria) const
{
    const Select meeting{.table = select_.table, .where = criteria};
    Statement statement = connection().prepare(meeting.idSql());
    statement.bind(meeting.values());
    QSet<qint64> matching;
    while (statement.step())
        matching.insert(statement.int64(0));
    return firstPosition(keys_, [&](qint64 key) { return matching.contains(key); });
}

} // namespace db
