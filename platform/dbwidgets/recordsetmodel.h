#pragma once

#include <QAbstractTableModel>

class QTableView;

namespace db {

class DataControl;

// The bound grid's model: the data control's rows, values read only when a cell is shown.
class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordsetModel(DataControl *control, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    DataControl *control_;
};

// Shows the data control in the view and keeps the view's current row and the data
// control's current row the same, whichever of the two moves.
void bindGrid(QTableView *view, DataControl *control);

} // namespace db
