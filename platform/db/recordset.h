#pragma once

#include "connection.h"
#include "keyedread.h"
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
// time; a snapshot (DISTINCT, aggregates) holds its rows and is read-only.
class Recordset
{
public:
    enum class EditMode { None, Edit, AddNew };

    // A key set: the select's row ids in order, its values read a page at a time.
    Recordset(std::shared_ptr<Connection> connection, Select select);
    // A snapshot: the rows of any statement, held whole and read-only.
    Recordset(std::shared_ptr<Connection> connection, const QString &sql,
              const QVariantList &params);
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // False for a source that cannot be written, and for any source of a read-only file.
    bool isUpdatable() const;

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
    qint64 recordCount() const;
    qint64 absolutePosition() const; // -1 without a current row
    void setAbsolutePosition(qint64 position);
    double percentPosition() const;

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void remove(); // Delete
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

private:
    struct Page
    {
        qint64 first = -1;
        std::vector<QVariantList> rows;
        std::vector<bool> removed; // by another connection since the keys were read
        quint64 lastUse = 0;
    };

    void loadKeys();
    void loadKeysInOrder(const QString &sql, const QVariantList &params);
    void loadFilteredKeys(const KeyedRead &keyed);
    void loadSnapshot(const QString &sql, const QVariantList &params);
    bool isKeySet() const { return !select_.table.isEmpty(); }
    const Page &pageAt(qint64 position) const;
    const QVariantList &rowAt(qint64 position) const;
    Page readPage(qint64 first, qint64 last) const;
    void invalidateRows() const;
    int requireField(const QString &name) const;
    void requireCurrent() const;
    void requireOpen() const;
    void requireUpdatable() const;
    void moveTo(qint64 position);
    void insertPending();
    void updateCurrent();
    template <typename Call> void notify(Call call);

    std::shared_ptr<Connection> connection_;
    Select select_; // of a key set; empty for a snapshot
    QStringList fieldNames_;
    std::vector<qint64> keys_;               // dynaset: row ids in source order
    std::vector<QVariantList> snapshotRows_; // snapshot: the rows themselves
    mutable std::optional<Statement> pageStatement_;
    mutable std::vector<Page> pages_;
    mutable quint64 pageClock_ = 0;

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
