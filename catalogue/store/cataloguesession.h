#pragma once

#include "catalogue/schema/cataloguequery.h"
#include "platform/db/dberror.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class RecordSource;
class Recordset;
} // namespace db

namespace catalogue {

class EntryHistory;

// The entries the program shows: the query in force and the record source that runs it, with
// its current entry. The main window owns it; every window that searches, orders or reads the
// entries shown holds a reference to it.
class CatalogueSession : public QObject
{
    Q_OBJECT

public:
    // Tells the user that the store could not run a query.
    using FailureReport = std::function<void(const db::DbError &error)>;

    // records: the source the boxes, the grid and the thumbnails are bound to, which outlives
    // the session; its moves reach currentEntryChanged through its owner.
    CatalogueSession(db::RecordSource &records, FailureReport reportFailure,
                     QObject *parent = nullptr);

    db::RecordSource &records() const { return records_; }
    // Null before the catalogue is read.
    db::Recordset *recordset() const;
    qint64 total() const;
    // The columns of the catalogue's table.
    QStringList columns() const;

    // Every change of an entry in this run; the owner of the record source records its
    // writes there.
    EntryHistory &history() const { return *history_; }

    // The query in force; none while the whole table is shown as it stands.
    const std::optional<CatalogueQuery> &query() const { return query_; }

    // Makes the query the record source and runs it; a store error goes to the caller.
    void show(const CatalogueQuery &query);
    // Stores what was typed, then runs the query. When the store cannot run it the user is
    // told, the query before it comes back, and the result is false.
    bool run(const CatalogueQuery &query);

signals:
    void currentEntryChanged();

private:
    db::RecordSource &records_;
    FailureReport reportFailure_;
    EntryHistory *history_;
    std::optional<CatalogueQuery> query_; // none while the whole table is shown as it stands
};

} // namespace catalogue
