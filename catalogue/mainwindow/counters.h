#pragma once

#include <QObject>
#include <optional>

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
    // n from the record count, i back to 1.
    void RefreshPosition();
    // Both halves: the title, then the position text from record 1.
    void RefreshCounters();
    // The position text at this 1-based record number.
    void showRecordNumber(qint64 number);
    // One record on or back, never past n or before 1.
    void stepRecordNumber(bool forward);
    // n and the position text at the last entry or the first.
    void showAtLast();
    void showAtFirst();
    // The total changed by an entry added or removed.
    void changeTotal(int delta);
    // While a new entry is pending, n counts it already.
    void showPendingTotal();
    // After a deletion: n from the count, or no position text when nothing is left.
    void showAfterDeletion();
    void clearPosition();

private:
    void showTitle();
    void showPositionText();
    // The labels only show these; nothing reads a count back from a label.
    void setTotal(qint64 total);
    void setPositionTotal(qint64 total);

    const CatalogueSession &session_;
    QWidget &window_;
    QLabel *Label8;      // the total, mirrored in the title
    QLabel *RecordLabel; // n of the position text, hidden
    QLabel *Labelout;    // "Record i of n"
    qint64 total_ = 0;
    qint64 recordNumber_ = 0;             // i of the position text, 0 before any
    std::optional<qint64> positionTotal_; // n, unknown until first counted
};

} // namespace catalogue
