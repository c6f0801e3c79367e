#include "snapshotrecordset.h"

#include "dberror.h"

namespace db {

SnapshotRecordset::SnapshotRecordset(std::shared_ptr<Connection> connection, const QString &sql,
                                     const QVariantList &params)
    : Recordset(std::move(connection))
{
    Statement statement = this->connection().prepare(sql);
    statement.bind(params);
    const int columns = statement.columnCount();
    while (statement.step()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << statement.value(i);
        rows_.push_back(std::move(row));
    }
    start(statement, 0);
}

void SnapshotRecordset::update()
{
    // AddNew and Edit refuse a snapshot, so there is never an edit to store.
    throwUpdateWithoutEdit();
}

void SnapshotRecordset::remove()
{
    requireOpen();
    throwReadOnly();
}

std::optional<qint64> SnapshotRecordset::positionOf(Bookmark bookmark) const
{
    if (bookmark < 0 || bookmark >= recordCount())
        return std::nullopt;
    return bookmark;
}

std::optional<qint64>
SnapshotRecordset::firstMeeting(const std::vector<Select::Condition> & /*criteria*/) const
{
    throw DbError(NotSupported,
                  QStringLiteral("Operation is not supported for this type of object."));
}

void SnapshotRecordset::release()
{
    std::vector<QVariantList>().swap(rows_);
}

} // namespace db
