/*
 * Presents the rows of a DataControl as a Qt table and ties a view's highlight to the control's
 * current row. The control's signals drive the model's change notices, while counts, headers and
 * cell values are fetched from its recordset on each call, so nothing is cached here. Moves travel
 * both ways: a new current row in the control selects a row in the view, and a row chosen in the
 * view goes back through moveToRow.
 */
#include "recordsetmodel.h"

#include "datacontrol.h"
#include "platform/db/dberror.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace db {

RecordsetModel::RecordsetModel(DataControl *control, QObject *parent)
    : QAbstractTableModel(parent), control_(control)
{
    connect(control, &DataControl::recordsetReplaced, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // Qt wants the begin call before the row count changes and the end call after it, hence a pair
    // of control signals for insertion and another for removal.
    connect(control, &DataControl::rowAboutToBeInserted, this,
            [this](qint64 position) { beginInsertRows({}, int(position), int(position)); });
    connect(control, &DataControl::rowInserted, this, [this] { endInsertRows(); });
    connect(control, &DataControl::rowAboutToBeRemoved, this,
            [this](qint64 position) { beginRemoveRows({}, int(position), int(position)); });
    connect(control, &DataControl::rowRemoved, this, [this] { endRemoveRows(); });
    connect(control, &DataControl::rowChanged, this, [this](qint64 position) {
        emit dataChanged(index(int(position), 0), index(int(position), columnCount() - 1));
    });
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    const Recordset *recordset = control_->recordset();
    // The table is flat, so a valid parent has no children. Without a recordset the view is simply
    // empty.
    return parent.isValid() || !recordset ? 0 : int(recordset->recordCount());
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    const Recordset *recordset = control_->recordset();
    return parent.isValid() || !recordset ? 0 : recordset->fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    const Recordset *recordset = control_->recordset();
    if (!recordset || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Painting must never throw: a value the store cannot read shows as an empty cell.
    try {
        return recordset->valueAt(index.row(), index.column());
    } catch (const DbError &) {
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const Recordset *recordset = control_->recordset();
    if (role != Qt::DisplayRole || !recordset)
        return {};
    if (orientation == Qt::Horizontal)
        return section < recordset->fieldCount() ? recordset->fieldName(section) : QVariant();
    // Row headers fall back to the base class, which numbers rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

void bindGrid(QTableView *view, DataControl *control)
{
    // The view owns the model as its parent, since setModel() takes no ownership. setModel() also
    // installs a new selection model, so it must run before the connection to selectionModel()
    // below.
    auto *model = new RecordsetModel(control, view);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);

    const auto showCurrent = [view, control] {
        const Recordset *recordset = control->recordset();
        const qint64 position = recordset ? recordset->absolutePosition() : -1;
        // Stops the echo: when the view itself caused the move, its row already equals the
        // position and nothing is selected again.
        if (position < 0 || view->currentIndex().row() == position)
            return;
        // Keeps the column the user was in; with no current index the column is -1, which qMax
        // turns into 0.
        const QModelIndex target =
            view->model()->index(int(position), qMax(0, view->currentIndex().column()));
        view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        view->scrollTo(target);
    };
    QObject::connect(control, &DataControl::currentRowChanged, view, showCurrent);
    const auto follow = [control](const QModelIndex &current) {
        if (current.isValid())
            control->moveToRow(current.row());
    };
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, control,
                     follow);
    // A press on the row that is already the view's current one (after a deletion the next
    // entry slides under the highlight) makes that entry current too.
    QObject::connect(view, &QAbstractItemView::pressed, control, follow);
}

} // namespace db
