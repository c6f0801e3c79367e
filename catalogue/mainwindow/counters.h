#pragma once

#include <QObject>

class QLabel;
class QWidget;

namespace catalogue {

class CatalogueSession;

// The record counts the main window shows: the total in the title and the status bar, and
// the position text "Record i of n" under the detail fields. One piece, so every view,
// edit and search counts the same way.
class Counters : public QObject
{
    Q_OBJECT

public:
    Counters(const CatalogueSession &session, QWidget &window);

    QLabel *total() const { return Label8; }
    QLabel *position() const { return Labelout; }
    QLabel *positionTotal() const { return RecordLabel; }

    qint64 recordCount() const;
    // The title from the record count; false when the record source is empty.
    bool RefreshTitle();
    // Both halves: the title, then the position text.
    void RefreshCounters();
    // The total after an entry was begun or removed, counted again from the record source.
    void refreshTotal();
    void clearPosition();

private:
    void showTitle();
    // i and n as the record source has them: wherever the current entry moves, the text
    // tells its place. Without a current entry the text stays as it was.
    void showPosition();
    void setTotal(qint64 total);

    const CatalogueSession &session_;
    QWidget &window_;
    QLabel *Label8;      // the total, mirrored in the title
    QLabel *RecordLabel; // n of the position text, hidden
    QLabel *Labelout;    // "Record i of n"
    qint64 total_ = 0;
};

} // namespace catalogue
