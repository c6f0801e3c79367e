#pragma once

#include "keyedread.h"
#include "recordset.h"
#include "rowids.h"

namespace db {

// The select's row ids in order; values are read a page at a time, so another connection's
// changes show, and the rows are written through the set.
class KeySetRecordset : public Recordset
{
public:
    KeySetRecordset(std::shared_ptr<Connection> connection, Select select);

    bool isUpdatable() const override;
    qint64 recordCount() const override { return qint64(keys_.size()); }
    void update() override;
    void remove() override;

protected:
    const QVariantList &rowAt(qint64 position) const override;
    bool removedElsewhere(qint64 position) const override;
    Bookmark keyAt(qint64 position) const override { return keys_[size_t(position)]; }
    std::optional<qint64> positionOf(Bookmark bookmark) const override;
    std::optional<qint64>
    firstMeeting(const std::vector<Select::Condition> &criteria) const override;
    void release() override;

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
    const Page &pageAt(qint64 position) const;
    Page readPage(qint64 first, qint64 last) const;
    void invalidateRows() const;
    void insertPending();
    void updateCurrent();

    Select select_;
    RowIds keys_; // row ids in source order
    mutable std::optional<Statement> pageStatement_;
    mutable std::vector<Page> pages_;
    mutable quint64 pageClock_ = 0;
};

} // namespace db
