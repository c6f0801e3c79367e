#include "csvtransfer.h"

#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/entryhistory.h"
#include "catalogue/windows/catalogueview.h"
#include "csvexportform.h"
#include "csvimportform.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/filedialog.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QDir>
#include <QFileInfo>

namespace catalogue {
namespace {

const QString ExportFilter =
    QStringLiteral("CSV file, UTF-8 (*.csv)|*.csv|CSV file, UTF-8 with a byte-order mark for "
                   "spreadsheet programs (*.csv)|*.csv|");
const QString ProtectCaption = QStringLiteral("&Protect formula-like cells for a spreadsheet");
const QString ImportFilter = QStringLiteral("CSV files (*.csv)|*.csv|All files (*.*)|*|");

QString withCsvSuffix(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".csv") : path;
}

void tell(QWidget *parent, const QString &text, ui::MessageIcon icon)
{
    shared::showMessage(parent, text, shared::ProgramTitle, icon);
}

} // namespace

CsvTransfer::CsvTransfer(CatalogueSession &session, CatalogueView &view)
    : session_(session), view_(view)
{
}

void CsvTransfer::exportShown(QWidget *parent)
{
    if (!session_.recordset())
        return;
    session_.records().storePendingEdits(); // what was typed is part of what is shown
    const auto choice =
        ui::FileDialogs::saveFileChoosingFilter(parent, ExportFilter, {{ProtectCaption, true}});
    if (choice.path.isEmpty())
        return;
    const QString target = withCsvSuffix(choice.path);
    const CsvExportChoice format{choice.filter == 1, choice.options.value(0, true)
                                                         ? csv::Formulas::Protected
                                                         : csv::Formulas::Verbatim};
    CsvExportForm form(shared::ProgramDirectory::dataFilePath(CatalogueFileName),
                       session_.records().recordSource(), target, format, parent);
    form.exec();
    const CsvExportOutcome &outcome = form.outcome();
    if (outcome.error)
        tell(parent,
             QStringLiteral("The entries could not be exported to %1:\n%2")
                 .arg(QDir::toNativeSeparators(target), *outcome.error),
             ui::MessageIcon::Exclamation);
    else if (!outcome.cancelled)
        tell(parent,
             QStringLiteral("%1 entries were exported to %2.")
                 .arg(outcome.written)
                 .arg(QDir::toNativeSeparators(target)),
             ui::MessageIcon::Information);
}

void CsvTransfer::importFile(QWidget *parent)
{
    if (!session_.recordset())
        return;
    if (!session_.records().isUpdatable()) {
        tell(parent, QStringLiteral("The catalogue cannot be written, so nothing can be imported."),
             ui::MessageIcon::Exclamation);
        return;
    }
    session_.records().storePendingEdits();
    const QString path = ui::FileDialogs::openFile(parent, ImportFilter);
    if (path.isEmpty())
        return;
    const CsvFileStart start = readCsvStart(path, 1);
    if (start.error) {
        tell(parent, *start.error, ui::MessageIcon::Exclamation);
        return;
    }
    CsvImportForm form(start, path, shared::ProgramDirectory::dataFilePath(CatalogueFileName),
                       parent);
    if (form.exec() != QDialog::Accepted)
        return;
    session_.history().record(form.changes());
    if (session_.run(CatalogueQuery::allRecords()))
        view_.refreshCounters();
    tell(parent, QStringLiteral("%1 entries were imported.").arg(form.added()),
         ui::MessageIcon::Information);
}

} // namespace catalogue
