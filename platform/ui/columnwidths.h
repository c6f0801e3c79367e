#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QHeaderView;

namespace ui {

// The widths the user gives a table's columns, kept by column caption in the window places'
// settings file, so that they come back in the next session and after the rows change.
class ColumnWidths : public QObject
{
    Q_OBJECT

public:
    // key names the table among the program's tables.
    ColumnWidths(QHeaderView &header, const QString &key);

    // Sizes the columns with fit, then gives every column with a kept width that width.
    void fitKeepingWidths(const std::function<void()> &fit);

private:
    void keep(int section, int width);
    QString settingOf(int section) const;

    QHeaderView &header_;
    QString key_;
    bool fitting_ = false;
};

} // namespace ui
