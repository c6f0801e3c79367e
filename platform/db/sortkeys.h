#pragma once

#include <QStringList>
#include <functional>

namespace db {

class Connection;

// Case-folded copies of some text columns of a table, kept in a table beside it (one row per
// row, by row id) and indexed in the engine's plain binary order. Orders read through these
// keys ignore letter case beyond ASCII, while every index in the file means the same in every
// SQLite program. Rows that any program inserts or changes are marked by triggers of plain
// SQL; the marked rows are folded the next time a program of ours reads an order.
namespace sortkeys {

QString keyTable(const QString &table);
QString keyColumn(const QString &column);

// Rows done of rows to do.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Makes the key table, its marks and triggers for these columns unless the file has them
// already, and brings every key up to date: all rows when the keys are new or do not cover
// the table, else only the marked ones.
void ensure(const Connection &connection, const QString &table, const QStringList &columns,
            const Progress &progress = {});

// The columns whose keys are all current, after folding the rows marked since (when the file
// can be written); empty when the table has no keys or some cannot be trusted.
QStringList currentKeyColumns(const Connection &connection, const QString &table);

// True for the exact text of one of the triggers that mark the table's changed rows; they
// only write marks and keys, so a file holding them holds no code of anyone else's.
bool isKeyTrigger(const QString &table, const QString &sql);

} // namespace sortkeys
} // namespace db
