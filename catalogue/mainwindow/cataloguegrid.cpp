#include "cataloguegrid.h"

#include "catalogue/schema/sortorders.h"
#include "catalogue/store/cataloguesession.h"
#include "platform/db/database.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/dbwidgets/recordsetmodel.h"
#include "platform/ui/busyprogress.h"
#include "platform/ui/columnwidths.h"
#include "platform/ui/currentcellmark.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/scrollbarnames.h"
#include "shared/errorboundary.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>

namespace catalogue {

using ui::named;

CatalogueGrid::CatalogueGrid(CatalogueSession &session, db::DataControl &records, QWidget *parent)
    : QTableView(parent), session_(session), source_(records),
      columnWidths_(new ui::ColumnWidths(*horizontalHeader(), QStringLiteral("Catalogue"))),
      Popup(named(new QMenu(QStringLiteral("&Popup"), this), QStringLiteral("Popup")))
{
    setObjectName(QStringLiteral("DBGrid1"));
    setAccessibleName(QStringLiteral("Catalogue entries"));
    ui::nameScrollBars(this, QStringLiteral("the catalogue entries"));
    ui::markCurrentCell(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab leaves the grid; the arrow keys move within it
    db::bindGrid(this, &source_);

    Delete = named(Popup->addAction(QStringLiteral("&Delete")), QStringLiteral("Delete"));
    popupgot =
        named(Popup->addAction(QStringLiteral("G&oto Detail View")), QStringLiteral("popupgot"));
    popupgoto = named(Popup->addAction(QStringLiteral("&Goto Edit Detail View")),
                      QStringLiteral("popupgoto"));
    OrderBy = named(Popup->addAction(QStringLiteral("O&rder By")), QStringLiteral("OrderBy"));
    // Every order a heading gives, by keyboard too.
    orderByThisColumn = named(Popup->addAction(QStringLiteral("Order by &this column")),
                              QStringLiteral("orderByThisColumn"));
    reverseOrder = named(Popup->addAction(QStringLiteral("Re&verse the order")),
                         QStringLiteral("reverseOrder"));
    connect(orderByThisColumn, &QAction::triggered, this,
            [this] { shared::guarded(this, [&] { orderByColumn(currentIndex().column()); }); });
    connect(reverseOrder, &QAction::triggered, this,
            [this] { shared::guarded(this, [&] { reverseTheOrder(); }); });
    Popup->addSeparator();
    exportCsv =
        named(Popup->addAction(QStringLiteral("E&xport to CSV...")), QStringLiteral("exportCsv"));
    importCsv =
        named(Popup->addAction(QStringLiteral("&Import from CSV...")), QStringLiteral("importCsv"));
    writeMetadata = named(Popup->addAction(QStringLiteral("Write picture &metadata...")),
                          QStringLiteral("writeMetadata"));

    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        shared::guarded(this, [&] { DBGrid1_MouseDown(position); });
    });
    // After the model has taken the new set: connected to the record source itself, later
    // than the model.
    connect(&source_, &db::DataControl::recordsetReplaced, this, [this] {
        hideDetailColumns();
        fitColumns(); // to what is shown now: a search brings other texts
        showOrderIndicator();
    });
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { shared::guarded(this, [&] { orderByColumn(section); }); });
}

void CatalogueGrid::addHistoryActions(QAction *undo, QAction *redo)
{
    Popup->insertActions(OrderBy, {undo, redo});
}

QString CatalogueGrid::columnName(int section) const
{
    return model() ? model()->headerData(section, Qt::Horizontal).toString() : QString();
}

namespace {

// The order the heading clicked gives: the fixed order led by its column where there is one,
// which an index serves, else that column and then the default order.
std::vector<db::Select::Order> orderLedBy(const QString &column, bool descending)
{
    if (const SortOrder *order = sortOrderLedBy(column))
        return order->orderBy(descending);
    std::vector<db::Select::Order> out = {{.key = orderKeyOf(column), .descending = descending}};
    for (db::Select::Order next : sortOrders().front().orderBy(descending)) {
        if (next.key.column != column)
            out.push_back(next);
    }
    return out;
}

} // namespace

void CatalogueGrid::orderByColumn(int section)
{
    const QString column = columnName(section);
    if (column.isEmpty())
        return;
    const std::optional<CatalogueQuery> &shown = session_.query();
    const CatalogueQuery query = shown.value_or(CatalogueQuery{});
    const bool ledByColumn = !query.order.empty() && query.order.front().key.column == column;
    const bool descending = ledByColumn && !query.order.front().descending;
    runOrdered(query.reordered(orderLedBy(column, descending)), column);
}

void CatalogueGrid::reverseTheOrder()
{
    const CatalogueQuery query = session_.query().value_or(CatalogueQuery{});
    std::vector<db::Select::Order> order =
        query.order.empty() ? sortOrders().front().orderBy(false) : query.order;
    for (db::Select::Order &term : order)
        term.descending = !term.descending;
    runOrdered(query.reordered(order), order.front().key.column);
}

bool CatalogueGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        const QRect cell = visualRect(currentIndex());
        shared::guarded(this,
                        [&] { DBGrid1_MouseDown(cell.isValid() ? cell.center() : QPoint()); });
        return true;
    }
    return QTableView::event(event);
}

void CatalogueGrid::runOrdered(const CatalogueQuery &ordered, const QString &leadingColumn)
{
    if (sortOrderLedBy(leadingColumn)) {
        const ui::Hourglass hourglass;
        session_.run(ordered);
        return;
    }
    // No index serves this order: the engine sorts every entry, which takes a while on a
    // large catalogue.
    ui::BusyProgress busy(this, QStringLiteral("Ordering by %1").arg(leadingColumn));
    const auto database = source_.database();
    if (database)
        database->setProgressHandler(100'000, [&busy] { busy.step(); });
    const auto stopProgress = qScopeGuard([&] {
        if (database)
            database->setProgressHandler(0, {});
    });
    session_.run(ordered);
}

void CatalogueGrid::showOrderIndicator()
{
    const std::optional<CatalogueQuery> &shown = session_.query();
    QHeaderView *header = horizontalHeader();
    if (!shown || shown->order.empty() || !model()) {
        header->setSortIndicatorShown(false);
        return;
    }
    const db::Select::Order &leading = shown->order.front();
    for (int section = 0; section < model()->columnCount(); ++section) {
        if (columnName(section).compare(leading.key.column, Qt::CaseInsensitive) == 0) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(section,
                                     leading.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            return;
        }
    }
    header->setSortIndicatorShown(false);
}

void CatalogueGrid::setPopupActions(bool deleting, bool detail, bool editDetail)
{
    Delete->setEnabled(deleting);
    popupgot->setEnabled(detail);
    popupgoto->setEnabled(editDetail);
}

void CatalogueGrid::fitColumns()
{
    columnWidths_->fitKeepingWidths([this] {
        horizontalHeader()->setResizeContentsPrecision(60);
        resizeColumnsToContents();
    });
}

// The grid shows the columns up to Pic; the date and the quality live in the detail view.
void CatalogueGrid::hideDetailColumns()
{
    for (int column = 0; column < model()->columnCount(); ++column) {
        const QString name = model()->headerData(column, Qt::Horizontal).toString();
        setColumnHidden(column, name == QLatin1String("DateM") || name == QLatin1String("Quality"));
    }
}

// The entry under the pointer becomes current first, so the menu acts on the clicked entry.
void CatalogueGrid::DBGrid1_MouseDown(const QPoint &position)
{
    const QModelIndex clicked = indexAt(position);
    if (clicked.isValid()) {
        setCurrentIndex(clicked);
        source_.moveToRow(clicked.row()); // also when the highlight already stood there
    }
    Popup->popup(viewport()->mapToGlobal(position));
}

} // namespace catalogue
