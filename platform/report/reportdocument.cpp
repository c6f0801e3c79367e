/*
 * Turns the rows of a database table into printable pages. open() has to come first: it opens the
 * database read-only and checks the names that the query will use. prepare() then opens the
 * recordset, stores the positions of matching rows in selected_, and walks them to record in
 * pageStarts_ where pages begin. pageLines() reads the rows again from such a start, so painting
 * relies on the state prepare() leaves. Database errors in open() and prepare() become
 * ReportError, but a row that cannot be read just yields no lines.
 */
#include "reportdocument.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "reporterror.h"

namespace report {

namespace {
// Rows between two progress reports: they come at 0, 4096, 8192 and so on.
constexpr qint64 ProgressStep = 4096;

bool containsName(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}
} // namespace

ReportDocument::ReportDocument(QString databasePath, ReportLayout layout, SelectionFormula formula)
    : databasePath_(std::move(databasePath)), layout_(std::move(layout)),
      formula_(std::move(formula))
{
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::checkNames(const QStringList &columns) const
{
    const ReportTemplate &tpl = layout_.reportTemplate();
    const auto requireColumn = [&](const QString &name) {
        if (!containsName(columns, name))
            throw ReportError(
                OtherError,
                QStringLiteral("Field %1 is not a column of table %2").arg(name, tpl.table));
    };
    // Sort columns are checked along with the printed ones, since rowSelect() puts both into the
    // query.
    for (const QString &name : tpl.fieldNames() + tpl.order)
        requireColumn(name);
    if (formula_.selectsAll())
        return;
    // The query reads the template's table alone, so a formula on another table could not be
    // applied.
    if (formula_.table().compare(tpl.table, Qt::CaseInsensitive) != 0)
        throw ReportError(
            OtherError,
            QStringLiteral("Table %1 of the selection formula is not the report's table")
                .arg(formula_.table()));
    requireColumn(formula_.field());
}

// Every name in it was checked against the table's columns.
db::Select ReportDocument::rowSelect() const
{
    const ReportTemplate &tpl = layout_.reportTemplate();
    db::Select select{.table = tpl.table,
                      .columns = tpl.fieldNames(),
                      .orderBy = db::Select::ascending(tpl.order)};
    // The formula's column goes last, even if it is also printed, because select() looks for it
    // right after the fields: with three fields, at index 3.
    if (!formula_.selectsAll())
        select.columns << formula_.field();
    return select;
}

void ReportDocument::open()
{
    try {
        db::OpenOptions options = db::OpenOptions::onePass();
        options.readOnly = true;
        database_ = db::DbEngine::instance().openDatabase(databasePath_, options);
        const ReportTemplate &tpl = layout_.reportTemplate();
        if (!containsName(database_->tableNames(), tpl.table))
            throw ReportError(OtherError, QStringLiteral("Table %1 not found").arg(tpl.table));
        checkNames(database_->fieldNames(tpl.table));
    } catch (const db::DbError &error) {
        throw ReportError(OtherError, error.description());
    }
}

bool ReportDocument::prepare(const std::atomic_bool &cancel, const Progress &progress,
                             const std::function<void()> &firstPage)
{
    try {
        // selected_ holds positions in this very recordset, so the two must be renewed together.
        rows_ = database_->openRecordset(rowSelect());
        select(cancel, progress);
    } catch (const db::DbError &error) {
        throw ReportError(OtherError, error.description());
    }
    // select() just stops when cancelled, so the flag is tested again before a partial selection
    // is paginated.
    return !cancel && paginate(cancel, progress, firstPage);
}

void ReportDocument::select(const std::atomic_bool &cancel, const Progress &progress)
{
    const qint64 count = rows_->recordCount();
    selected_.clear();
    const int filterField = int(layout_.reportTemplate().fields.size());
    for (qint64 i = 0; i < count && !cancel; ++i) {
        // When everything is selected the filter column was not queried, so the first test must
        // come before valueAt().
        if (formula_.selectsAll() || formula_.matches(rows_->valueAt(i, filterField)))
            selected_.push_back(i);
        // Selecting counts as the first half of the work: with 10000 rows, row 4096 is reported as
        // 4096 of 20000. paginate() reports the second half, scaled to the number of selected
        // entries.
        if (progress && i % ProgressStep == 0)
            progress(i, 2 * count);
    }
}

bool ReportDocument::paginate(const std::atomic_bool &cancel, const Progress &progress,
                              const std::function<void()> &firstPage)
{
    // Page 1 exists even without entries, so an empty report still has one page.
    pageStarts_ = {{0, 0}};
    paginated_ = false;
    // Without a callback the first page counts as shown already, which keeps the empty function
    // from being called.
    bool firstShown = !firstPage;
    int used = 0;
    const int room = layout_.linesPerPage();
    const qint64 count = entryCount();
    for (qint64 entry = 0; entry < count; ++entry) {
        if (cancel)
            return false;
        const int lines = int(entryLines(entry).size());
        for (int line = 0; line < lines; ++line) {
            if (used == room) {
                pageStarts_.push_back({entry, line});
                used = 0;
                if (!std::exchange(firstShown, true))
                    firstPage();
            }
            ++used;
        }
        if (progress && entry % ProgressStep == 0)
            progress(count + entry, 2 * count);
    }
    paginated_ = true;
    // The report fits on one page; the callback runs after paginated_ is set, so the total is
    // known by then.
    if (!firstShown)
        firstPage();
    return true;
}

std::vector<LineRow> ReportDocument::entryLines(qint64 entry) const
{
    QStringList values;
    const int fields = int(layout_.reportTemplate().fields.size());
    const qint64 position = selected_[std::size_t(entry)];
    try {
        if (rows_->removedAt(position))
            return {}; // deleted since it was selected: skipped
        for (int f = 0; f < fields; ++f)
            values << rows_->valueAt(position, f).toString();
    } catch (const db::DbError &) {
        return {}; // the catalogue cannot be read now: nothing to show for it
    }
    return layout_.entryLines(values);
}

void ReportDocument::paintPage(QPainter &painter, int number)
{
    // Zero stands for an unknown total, and the footer then leaves it out.
    layout_.paintPage(painter, pageLines(number), number, paginated_ ? pageCount() : 0);
}

std::vector<LineRow> ReportDocument::pageLines(int number) const
{
    // at() throws for a page number out of range, including 0.
    const PageStart start = pageStarts_.at(std::size_t(number - 1));
    std::vector<LineRow> lines;
    const std::size_t room = std::size_t(layout_.linesPerPage());
    for (qint64 entry = start.entry; entry < entryCount() && lines.size() < room; ++entry) {
        const std::vector<LineRow> entryRows = entryLines(entry);
        // The first entry may have begun on the page before; the others start at their first line.
        const std::size_t from = entry == start.entry ? std::size_t(start.line) : 0;
        for (std::size_t k = from; k < entryRows.size() && lines.size() < room; ++k)
            lines.push_back(entryRows[k]);
    }
    return lines;
}

} // namespace report
