#pragma once

#include "connection.h"
#include "select.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace db {

using Bookmark = qint64;

// Told of what happens to a recordset; the bound boxes and the grid follow it this way.
class RecordsetListener
{
public:
    virtual ~RecordsetListener() = default;
    // Before the current row changes; throwing here stops the move.
    virtual void recordsetLeavingRow() {}
    virtual void recordsetMoved() {}
    // Each "about to" call comes before the set changes and is followed by its "done" call,
    // so a model can keep its views' rows in step (and must not move the set in between).
    virtual void recordsetRowAboutToBeInserted(qint64 /*position*/) {}
    virtual void recordsetRowInserted(qint64 /*position*/) {}
    virtual void recordsetRowAboutToBeRemoved(qint64 /*position*/) {}
    virtual void recordsetRowRemoved(qint64 /*position*/) {}
    virtual void recordsetRowChanged(qint64 /*position*/) {}
    // Around each write of a row through the set: before it with the row's key (none for a
    // row being added), after it with the key of the row written or removed.
    virtual void recordsetWriting(std::optional<Bookmark> /*key*/) {}
    virtual void recordsetWritten(Bookmark /*key*/) {}
};

// A dynaset keeps only the row ids of its source, in order, and reads values a page at a
// time (KeySetRecordset); a snapshot (DISTINCT, aggregates) holds its rows and is read-only
// (SnapshotRecordset). Both move, bookmark and buffer edits alike; Database::openRecordset
// picks the kind.
class Recordset
{
public:
    enum class EditMode { None, Edit, AddNew };

    virtual ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // False for a source that cannot be written, and for any source of a read-only file.
    virtual bool isUpdatable() const = 0;

    int fieldCount() const { return int(fieldNames_.size()); }
    QString fieldName(int field) const;
    int fieldIndex(const QString &name) const; // -1 when absent; letter case ignored
    QVariant value(int field) const;
    QVariant value(const QString &name) const;
    void setValue(int field, const QVariant &value);
    void setValue(const QString &name, const QVariant &value);
    // A value of any row, leaving the current row where it is. A row another connection has
    // removed reads as nulls; removedAt() tells it apart.
    QVariant valueAt(qint64 position, int field) const;
    bool removedAt(qint64 position) const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const;
    bool eof() const;
    bool hasCurrentRow() const;
    virtual qint64 recordCount() const = 0;
    qint64 absolutePosition() const; // -1 without a current row
    void setAbsolutePosition(qint64 position);
    double percentPosition() const;

    void addNew();
    void edit();
    // Stores the row being added or edited.
    virtual void update() = 0;
    void cancelUpdate();
    virtual void remove() = 0; // Delete
    EditMode editMode() const { return editMode_; }

    Bookmark bookmark() const;
    void setBookmark(Bookmark bookmark);
    // Moves to the row of the bookmark when the set holds it; false, and no move, otherwise.
    bool moveToBookmark(Bookmark bookmark);
    Bookmark lastModified() const;

    // Moves to the first row of the set meeting the criteria; noMatch() tells when none did
    // (the current row then stays).
    void findFirst(const std::vector<Select::Condition> &criteria);
    bool noMatch() const { return noMatch_; }

    // Releases the rows and the statement; the recordset cannot be used afterwards.
    void close();

    void addListener(RecordsetListener *listener);
    void removeListener(RecordsetListener *listener);

protected:
    explicit Recordset(std::shared_ptr<Connection> connection);

    // Once the rows are read: the fields are the statement's columns from firstColumn on,
    // and the first row, if any, is current.
    void start(const Statement &columns, int firstColumn);

    // Row access by position, for 0 <= position < recordCount().
    virtual const QVariantList &rowAt(qint64 position) const = 0;
    // True for a row another connection has removed since the set was read.
    virtual bool removedElsewhere(qint64 position) const = 0;
    virtual Bookmark keyAt(qint64 position) const = 0;
    virtual std::optional<qint64> positionOf(Bookmark bookmark) const = 0;
    // The position of the first row of the set meeting the criteria; none when no row does.
    virtual std::optional<qint64>
    firstMeeting(const std::vector<Select::Condition> &criteria) const = 0;
    // Frees the rows on close().
    virtual void release() = 0;

    const Connection &connection() const { return *connection_; }
    qint64 position() const { return position_; }
    const QVariantList &pending() const { return pending_; }
    // The edit buffer is stored as the row of key, which the set already holds; the edit ends.
    void stored(Bookmark key);
    // The current row was removed: the next one slides into its place.
    void currentRemoved();

    void requireOpen() const;
    void requireCurrent() const;
    void requireUpdatable() const;
    void requireEditing() const;
    [[noreturn]] static void throwNoCurrentRecord();
    [[noreturn]] static void throwReadOnly();
    [[noreturn]] static void throwUpdateWithoutEdit();

    template <typename Call> void notify(Call call)
    {
        const auto listeners = listeners_; // a listener may detach itself
        for (RecordsetListener *listener : listeners)
            call(*listener);
    }

private:
    int requireField(const QString &name) const;
    void requireInRange(qint64 position) const;
    void moveTo(qint64 position);

    std::shared_ptr<Connection> connection_;
    QStringList fieldNames_;

    bool closed_ = false;
    qint64 position_ = -1;
    bool currentDeleted_ = false;
    EditMode editMode_ = EditMode::None;
    QVariantList pending_;
    std::optional<Bookmark> lastModified_;
    bool noMatch_ = false;
    std::vector<RecordsetListener *> listeners_;
};

} // namespace db
