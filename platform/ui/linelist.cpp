/*
 * Holds text lines in a list model and shows them in a list view. LineList passes its changes to
 * LineListModel, which wraps them in the begin and end calls that keep the view informed; reads go
 * straight to lines_.
 */
#include "linelist.h"

#include <QAbstractListModel>

namespace ui {

class LineListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A valid parent is a row, and rows of a flat list have no children.
        return parent.isValid() ? 0 : int(lines_.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        return lines_.at(index.row());
    }

    void append(const QStringList &lines)
    {
        // An empty batch would announce a last row that lies before the first.
        if (lines.isEmpty())
            return;
        // Both ends are inclusive: 3 lines added to 5 take rows 5 to 7.
        beginInsertRows({}, int(lines_.size()), int(lines_.size() + lines.size() - 1));
        lines_ += lines;
        endInsertRows();
    }

    void clear()
    {
        beginResetModel();
        lines_.clear();
        endResetModel();
    }

    void remove(qsizetype row)
    {
        beginRemoveRows({}, int(row), int(row));
        lines_.removeAt(row);
        endRemoveRows();
    }

    // LineList reads this directly, but changes must go through the methods above or the view
    // misses them.
    QStringList lines_;
};

LineList::LineList(QWidget *parent) : QListView(parent), model_(new LineListModel(this))
{
    setModel(model_);
    // Lets the view measure one row for all of them, which keeps long lists quick.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void LineList::append(const QStringList &lines)
{
    model_->append(lines);
}

void LineList::clear()
{
    model_->clear();
}

qsizetype LineList::count() const
{
    return model_->lines_.size();
}

QString LineList::line(qsizetype index) const
{
    // The index must lie between 0 and count() - 1.
    return model_->lines_.at(index);
}

QStringList LineList::lines() const
{
    return model_->lines_;
}

void LineList::removeLine(qsizetype index)
{
    if (index >= 0 && index < count())
        model_->remove(index);
}

qsizetype LineList::selectedLine() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void LineList::selectLine(qsizetype index)
{
    // An index outside the list gives an invalid model index, which clears the selection.
    const QModelIndex row = model_->index(int(index));
    setCurrentIndex(row);
    selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
}

} // namespace ui
