#include "cataloguegrid.h"

#include "catalogue/store/cataloguesession.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/dbwidgets/recordsetmodel.h"
#include "platform/ui/namedwidgets.h"
#include "shared/errorboundary.h"

#include <QHeaderView>
#include <QMenu>

namespace catalogue {

using ui::named;

CatalogueGrid::CatalogueGrid(CatalogueSession &session, QWidget *parent)
    : QTableView(parent), source_(session.records()),
      Popup(named(new QMenu(QStringLiteral("&Popup"), this), QStringLiteral("Popup")))
{
    setObjectName(QStringLiteral("DBGrid1"));
    setAccessibleName(QStringLiteral("Catalogue entries"));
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
    Popup->addSeparator();
    exportCsv =
        named(Popup->addAction(QStringLiteral("E&xport to CSV...")), QStringLiteral("exportCsv"));
    importCsv =
        named(Popup->addAction(QStringLiteral("&Import from CSV...")), QStringLiteral("importCsv"));

    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        shared::guarded(this, [&] { DBGrid1_MouseDown(position); });
    });
    // After the model has taken the new set: connected to the record source itself, later
    // than the model.
    connect(&source_, &db::DataControl::recordsetReplaced, this, [this] {
        hideDetailColumns();
        fitColumns(); // to what is shown now: a search brings other texts
    });
}

void CatalogueGrid::setPopupActions(bool deleting, bool detail, bool editDetail)
{
    Delete->setEnabled(deleting);
    popupgot->setEnabled(detail);
    popupgoto->setEnabled(editDetail);
}

void CatalogueGrid::fitColumns()
{
    horizontalHeader()->setResizeContentsPrecision(60);
    resizeColumnsToContents();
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
