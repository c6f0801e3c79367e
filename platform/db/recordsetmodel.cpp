/*
 * Presents the recordset of a DataControl as a Qt table model and keeps a table view's current row
 * in step with it. The model stores no rows: counts, headings and values are asked of the
 * control's recordset on every call, and without one the model is empty. Signals of the control
 * become the model's reset, insert, remove and change notices. bindGrid() joins both directions,
 * so a move in the set selects a row and a selected row moves the set.
 */
#include "recordsetmodel.h"

#include "datacontrol.h"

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
    // The recordset has already changed when these arrive; the begin/end pairs only tell
    // the views, which have not asked for anything in between.
    connect(control, &DataControl::rowInserted, this, [this](qint64 position) {
        beginInsertRows({}, int(position), int(position));
        endInsertRows();
    });
    connect(control, &DataControl::rowRemoved, this, [this](qint64 position) {
        beginRemoveRows({}, int(position), int(position));
        endRemoveRows();
    });
    connect(control, &DataControl::rowChanged, this, [this](qint64 position) {
        emit dataChanged(index(int(position), 0), index(int(position), columnCount() - 1));
    });
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    const Recordset *recordset = control_->recordset();
    return parent.isValid() || !recordset ? 0 : int(recordset->recordCount());
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    const Recordset *recordset = control_->recordset();
    return parent.isValid() || !recordset ? 0 : recordset->fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    // valueAt() leaves the current row where it is, so painting cells does not move the set.
    const Recordset *recordset = control_->recordset();
    if (!recordset || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return recordset->valueAt(index.row(), index.column());
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const Recordset *recordset = control_->recordset();
    if (role != Qt::DisplayRole || !recordset)
        return {};
    if (orientation == Qt::Horizontal)
        return recordset->fieldName(section);
    // Row headings fall back to Qt's own numbering, which counts from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

void bindGrid(QTableView *view, DataControl *control)
{
    auto *model = new RecordsetModel(control, view);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);

    const auto showCurrent = [view, control] {
        const Recordset *recordset = control->recordset();
        const qint64 position = recordset ? recordset->absolutePosition() : -1;
        // The row test ends the round trip: after a click on row 7 has moved the set to 7, the
        // view is already there and is not set again.
        if (position < 0 || view->currentIndex().row() == position)
            return;
        // A view without a current index reports column -1, which becomes 0; otherwise the user's
        // column is kept.
        const QModelIndex target = view->model()->index(int(position), qMax(0, view->currentIndex().column()));
        view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(target);
    };
    QObject::connect(control, &DataControl::currentRowChanged, view, showCurrent);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, control,
                     [control](const QModelIndex &current) {
                         if (current.isValid())
                             control->moveToRow(current.row());
                     });
}

} // namespace db
