#include "recordset.h"

#include "dberror.h"

namespace db {

Recordset::Recordset(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

Recordset::~Recordset() = default;

void Recordset::start(const Statement &columns, int firstColumn)
{
    for (int i = firstColumn; i < columns.columnCount(); ++i)
        fieldNames_ << columns.columnName(i);
    position_ = recordCount() > 0 ? 0 : -1;
}

void Recordset::throwNoCurrentRecord()
{
    throw DbError(NoCurrentRecord, QStringLiteral("No current record."));
}

void Recordset::throwReadOnly()
{
    throw DbError(ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
}

void Recordset::throwUpdateWithoutEdit()
{
    throw DbError(UpdateWithoutEdit,
                  QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
}

// Also the range check for value(), setValue() and valueAt(), which call it and ignore the name.
QString Recordset::fieldName(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw DbError(ItemNotFound, QStringLiteral("Item not found in this collection."));
    return fieldNames_.at(field);
}

// When names differ only in case or repeat, the first one wins.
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

// During an edit the pending values are read and no current row is required, so a new row can be
// filled in on an empty set.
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
    requireEditing();
    pending_[field] = value;
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    setValue(requireField(name), value);
}

void Recordset::requireInRange(qint64 position) const
{
    if (position < 0 || position >= recordCount())
        throw DbError(InvalidArgument, QStringLiteral("Invalid argument."));
}

QVariant Recordset::valueAt(qint64 position, int field) const
{
    requireOpen();
    fieldName(field);
    requireInRange(position);
    return rowAt(position).at(field);
}

bool Recordset::removedAt(qint64 position) const
{
    requireOpen();
    requireInRange(position);
    return removedElsewhere(position);
}

// After remove() neither bof() nor eof() holds, unless the set is now empty, when both do.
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

void Recordset::requireUpdatable() const
{
    if (!isUpdatable())
        throwReadOnly();
}

void Recordset::requireEditing() const
{
    if (editMode_ == EditMode::None)
        throwUpdateWithoutEdit();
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
    release();
    editMode_ = EditMode::None;
    pending_.clear();
}

// The position is not checked: -1 means before the first row and recordCount() past the last.
// Listeners hear of the leaving while the old position and pending values still stand, so one that
// throws there stops the move with nothing changed.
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

// Stepping off the last row is allowed and reaches eof(); only the next call throws. If the last
// of three rows was removed, position_ is 2 and recordCount() is 2, so moving to 2 lands on eof().
void Recordset::moveNext()
{
    requireOpen();
    if (eof())
        throwNoCurrentRecord();
    // After Delete the next row has already slid into the deleted one's place.
    moveTo(currentDeleted_ ? position_ : position_ + 1);
}

// Needs no case for a removed row: position_ - 1 is the row before it either way.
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
    requireInRange(position);
    moveTo(position);
}

// Counts the current row as passed: the first of four rows gives 25, the last 100.
double Recordset::percentPosition() const
{
    if (!hasCurrentRow())
        return 0.0;
    return 100.0 * double(position_ + 1) / double(recordCount());
}

// position_ is left alone, so cancelling or inserting returns to the row that was current.
// Listeners are told of a move because the fields now read as those of the new, empty row.
void Recordset::addNew()
{
    requireOpen();
    requireUpdatable();
    notify([](RecordsetListener &l) { l.recordsetLeavingRow(); });
    editMode_ = EditMode::AddNew;
    pending_ = QVariantList(fieldCount());
    notify([](RecordsetListener &l) { l.recordsetMoved(); });
}

// Works on a copy, which updateCurrent() later compares with the stored row.
void Recordset::edit()
{
    requireUpdatable();
    requireCurrent();
    pending_ = rowAt(position_);
    editMode_ = EditMode::Edit;
}

// Does nothing harmful without an edit. Only leaving AddNew is announced, since the fields then
// switch back to another row.
void Recordset::cancelUpdate()
{
    const bool wasAdding = editMode_ == EditMode::AddNew;
    editMode_ = EditMode::None;
    pending_.clear();
    if (wasAdding)
        notify([](RecordsetListener &l) { l.recordsetMoved(); });
}

void Recordset::stored(Bookmark key)
{
    lastModified_ = key;
    editMode_ = EditMode::None;
    pending_.clear();
}

void Recordset::currentRemoved()
{
    editMode_ = EditMode::None;
    currentDeleted_ = true;
}

Bookmark Recordset::bookmark() const
{
    requireCurrent();
    return keyAt(position_);
}

void Recordset::setBookmark(Bookmark bookmark)
{
    if (!moveToBookmark(bookmark))
        throw DbError(NotValidBookmark, QStringLiteral("Not a valid bookmark."));
}

bool Recordset::moveToBookmark(Bookmark bookmark)
{
    requireOpen();
    const auto position = positionOf(bookmark);
    if (!position)
        return false;
    moveTo(*position);
    return true;
}

// Set by a successful update() of either kind; passing it to setBookmark() is how to reach a row
// just added.
Bookmark Recordset::lastModified() const
{
    if (!lastModified_)
        throw DbError(NotValidBookmark, QStringLiteral("Not a valid bookmark."));
    return *lastModified_;
}

void Recordset::findFirst(const std::vector<Select::Condition> &criteria)
{
    requireOpen();
    const auto found = firstMeeting(criteria);
    noMatch_ = !found;
    if (found)
        moveTo(*found);
}

// The pointer is not owned: a listener must be removed before it is destroyed. One added twice is
// called twice, and a single removeListener() drops both entries.
void Recordset::addListener(RecordsetListener *listener)
{
    listeners_.push_back(listener);
}

void Recordset::removeListener(RecordsetListener *listener)
{
    std::erase(listeners_, listener);
}

} // namespace db
