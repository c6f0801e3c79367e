#pragma once

#include "textkeys.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace db {

class Connection;

// Keys of some text columns of a table (see textkeys.h), kept in a table beside it (one row
// per row, by row id) and indexed in the engine's plain binary order. Orders and lookups read
// through these keys ignore letter case beyond ASCII (or blanks, or order dates as dates),
// while every index in the file means the same in every SQLite program. Rows that any program
// inserts or changes are marked by triggers of plain SQL; the marked rows are folded the next time
// a program of ours reads an order.
namespace sortkeys {

QString keyTable(const QString &table);
// The key table's column holding that key.
QString keyColumn(const ColumnKey &key);
// Beside a ranked key, the column holding its rank.
QString rankColumn(const ColumnKey &key);
// What an index orders that key by: its rank when it is ranked, else the key itself.
QString orderColumn(const ColumnKey &key);
// The ranks of the ranked keys: (key_column, key, rank), the key of any type.
QString rankTable(const QString &table);
using Keys = std::vector<ColumnKey>;

// Rows done of rows to do.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Makes the key table, its marks and triggers for these columns unless the file has them
// already, and brings every key up to date: all rows when the keys are new or do not cover
// the table, else only the marked ones.
void ensure(const Connection &connection, const QString &table, const Keys &keys,
            const Progress &progress = {});

// The keys that are all current, after folding the rows marked since (when the file can be
// written); empty when the table has no keys or some cannot be trusted.
Keys currentKeys(const Connection &connection, const QString &table);

// The rows keyed one at a time, as they were marked, since the keys were made or the count
// restarted: the indexes over the keys take them at every place of their order, which leaves
// their pages part full, where indexes made in one go are full.
qint64 keyedOneByOne(const Connection &connection, const QString &table);
void restartKeyedOneByOne(const Connection &connection, const QString &table);

// True for the exact text of one of the triggers that mark the table's changed rows; they
// only write marks and keys, so a file holding them holds no code of anyone else's.
bool isKeyTrigger(const QString &table, const QString &sql);

} // namespace sortkeys
} // namespace db
