#pragma once

#include "recordset.h"

namespace db {

// The rows of any statement, held whole as they were read; read-only.
class SnapshotRecordset : public Recordset
{
public:
    SnapshotRecordset(std::shared_ptr<Connection> connection, const QString &sql,
                      const QVariantList &params);

    bool isUpdatable() const override { return false; }
    qint64 recordCount() const override { return qint64(rows_.size()); }
    void update() override;
    void remove() override;

protected:
    const QVariantList &rowAt(qint64 position) const override { return rows_.at(size_t(position)); }
    bool removedElsewhere(qint64 /*position*/) const override { return false; }
    // A snapshot's bookmark is the row's position.
    Bookmark keyAt(qint64 position) const override { return position; }
    std::optional<qint64> positionOf(Bookmark bookmark) const override;
    std::optional<qint64>
    firstMeeting(const std::vector<Select::Condition> &criteria) const override;
    void release() override;

private:
    std::vector<QVariantList> rows_;
};

} // namespace db
