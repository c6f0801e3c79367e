#pragma once

#include <QString>

namespace db {

// The one way a value enters an SQL text between single quotes: each quote is doubled, so
// the value stays one literal whatever it holds. "O'Neill" gives "O''Neill".
QString quotedText(const QString &value);

// The one way a name enters an SQL text: a table, column or index name as one identifier,
// whatever it holds. "odd`name" gives "`odd``name`".
QString quotedName(const QString &name);

// A value to compare with LIKE as plain text: the pattern characters * ? # [ are
// bracketed so they match only themselves. Apply quotedText to the result as well.
QString likeLiteral(const QString &value);

// The marks of count bound values, for an IN or a VALUES list: "?,?,?".
QString boundMarks(qsizetype count);

} // namespace db
