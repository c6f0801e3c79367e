#pragma once

#include <QTableView>

class QAction;
class QMenu;

namespace ui {
class ColumnWidths;
}

namespace db {
class DataControl;
}

namespace catalogue {

class CatalogueSession;
struct CatalogueQuery;

// The grid of entries bound to the record source, with its pop-up menu.
class CatalogueGrid : public QTableView
{
    Q_OBJECT

public:
    // records: the session's record source, whose rows the grid shows.
    CatalogueGrid(CatalogueSession &session, db::DataControl &records, QWidget *parent = nullptr);

    QAction *deleteAction() const { return Delete; }
    QAction *detailAction() const { return popupgot; }
    QAction *editDetailAction() const { return popupgoto; }
    QAction *orderAction() const { return OrderBy; }
    QAction *exportCsvAction() const { return exportCsv; }
    QAction *importCsvAction() const { return importCsv; }
    QAction *writeMetadataAction() const { return writeMetadata; }
    // Undo and Redo join the pop-up after the entry actions.
    void addHistoryActions(QAction *undo, QAction *redo);
    // Which of the three entry actions the pop-up offers.
    void setPopupActions(bool deleting, bool detail, bool editDetail);
    // Widths from the first rows only: measuring a large catalogue would stall. The widths the
    // user gave columns stand.
    void fitColumns();
    // A click on a heading orders by its column; a second click turns the order round.
    void orderByColumn(int section);
    // The order in force turned round, every column of it; the default order when none is.
    void reverseTheOrder();

protected:
    // The Menu key opens the pop-up menu on the current cell, not where the pointer is.
    bool event(QEvent *event) override;

private:
    void hideDetailColumns();
    void showOrderIndicator();
    QString columnName(int section) const;
    void DBGrid1_MouseDown(const QPoint &position);
    void runOrdered(const CatalogueQuery &ordered, const QString &leadingColumn);

    CatalogueSession &session_;
    db::DataControl &source_;
    ui::ColumnWidths *columnWidths_;
    QMenu *Popup;
    QAction *Delete;            // removes the entry clicked, after asking
    QAction *popupgot;          // the entry clicked in the detail view
    QAction *popupgoto;         // the entry clicked in the edit detail view
    QAction *OrderBy;           // the order window
    QAction *orderByThisColumn; // the current cell's column, as a click on its heading
    QAction *reverseOrder;      // the order in force turned round
    QAction *exportCsv;         // the entries shown, to a CSV file
    QAction *importCsv;         // entries from a CSV file
    QAction *writeMetadata;     // XMP sidecars beside the pictures
};

} // namespace catalogue
