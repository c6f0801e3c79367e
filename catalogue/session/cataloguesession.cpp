#include "cataloguesession.h"

#include "catalogue/schema/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "shared/messages.h"
#include "shared/msgboxr.h"

#include <QWidget>

namespace catalogue {

CatalogueSession::CatalogueSession(QWidget &window)
    : QObject(&window), window_(window), Data1(new db::DataControl(this))
{
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setRecordSource(db::Select::wholeTable(QStringLiteral("SPOTLOG")));
    connect(Data1, &db::DataControl::currentRowChanged, this,
            &CatalogueSession::currentEntryChanged);
}

db::Recordset *CatalogueSession::recordset() const
{
    return Data1->recordset();
}

qint64 CatalogueSession::total() const
{
    const db::Recordset *entries = recordset();
    return entries ? entries->recordCount() : 0;
}

QStringList CatalogueSession::columns() const
{
    const auto database = Data1->database();
    return database ? database->fieldNames(QStringLiteral("spotlog")) : QStringList();
}

void CatalogueSession::show(const CatalogueQuery &query)
{
    query_ = query;
    Data1->setRecordSource(query.select());
    Data1->refresh();
}

bool CatalogueSession::run(const CatalogueQuery &query)
{
    // What was typed is stored first; if that fails the error goes to the caller's boundary
    // and the query stays as it is.
    Data1->storePendingEdits();
    const db::Select sourceBefore = Data1->recordSource();
    const std::optional<CatalogueQuery> queryBefore = query_;
    try {
        show(query);
        return true;
    } catch (const db::DbError &error) {
        shared::showMessage(
            &window_,
            QStringLiteral("The catalogue could not be searched or ordered this way:\n") +
                shared::errorText(error.number(), error.description()),
            shared::ProgramTitle, ui::MessageIcon::Exclamation);
    }
    try {
        query_ = queryBefore;
        Data1->setRecordSource(sourceBefore);
        Data1->refresh();
    } catch (const db::DbError &) {
        show(CatalogueQuery::allRecords()); // the whole catalogue is always a usable query
    }
    return false;
}

} // namespace catalogue
