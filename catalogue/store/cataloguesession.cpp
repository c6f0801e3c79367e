#include "cataloguesession.h"

#include "entryhistory.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/recordsource.h"

namespace catalogue {

CatalogueSession::CatalogueSession(db::RecordSource &records, FailureReport reportFailure,
                                   QObject *parent)
    : QObject(parent), records_(records), reportFailure_(std::move(reportFailure)),
      history_(new EntryHistory(this))
{
    records_.setRecordSource(db::Select::wholeTable(QStringLiteral("SPOTLOG")));
}

db::Recordset *CatalogueSession::recordset() const
{
    return records_.recordset();
}

qint64 CatalogueSession::total() const
{
    const db::Recordset *entries = recordset();
    return entries ? entries->recordCount() : 0;
}

QStringList CatalogueSession::columns() const
{
    const auto database = records_.database();
    return database ? database->fieldNames(QStringLiteral("spotlog")) : QStringList();
}

void CatalogueSession::show(const CatalogueQuery &query)
{
    query_ = query;
    records_.setRecordSource(query.select());
    records_.refresh();
}

bool CatalogueSession::run(const CatalogueQuery &query)
{
    // What was typed is stored first; if that fails the error goes to the caller's boundary
    // and the query stays as it is.
    records_.storePendingEdits();
    const db::Select sourceBefore = records_.recordSource();
    const std::optional<CatalogueQuery> queryBefore = query_;
    try {
        show(query);
        return true;
    } catch (const db::DbError &error) {
        reportFailure_(error);
    }
    try {
        query_ = queryBefore;
        records_.setRecordSource(sourceBefore);
        records_.refresh();
    } catch (const db::DbError &) {
        show(CatalogueQuery::allRecords()); // the whole catalogue is always a usable query
    }
    return false;
}

} // namespace catalogue
