#pragma once

#include <QListView>

namespace ui {

class LineListModel;

// A list box of text lines with no limit on their number; lines come in batches so a long
// report grows without one model update per line.
class LineList : public QListView
{
    Q_OBJECT

public:
    explicit LineList(QWidget *parent = nullptr);

    void append(const QStringList &lines);
    void clear();
    qsizetype count() const;
    QString line(qsizetype index) const;
    QStringList lines() const;
    void removeLine(qsizetype index);
    // The selected line's index, -1 when none is.
    qsizetype selectedLine() const;
    void selectLine(qsizetype index);

private:
    LineListModel *model_;
};

} // namespace ui
