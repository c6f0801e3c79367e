#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace jet {

// What a Jet reader tells of a table and its rows, in the reader process and in the importer.

struct JetColumn
{
    QString name;
    QString type;      // "Text", "Memo", "Binary", ... as Access names it
    bool text = false; // false for Binary and OLE Object, whose values hold no text
};

// A value that could not be read whole; column -1 stands for the whole row.
struct DamagedValue
{
    int column = -1;
    QString reason;
};

struct JetTableHeader
{
    QList<JetColumn> columns;
    qint64 rowCount = 0; // as the table's definition records it
};

// One row: a value per column (a text, a bool for yes/no, or null for NULL) and what of it
// could not be read whole or as text.
using JetRowHandler =
    std::function<void(const QVariantList &row, const QList<DamagedValue> &damaged)>;

} // namespace jet
