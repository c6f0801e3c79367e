#include "sqlquote.h"

#include <QStringList>

namespace db {

QString quotedText(const QString &value)
{
    return QString(value).replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Grave accents rather than double quotes: the engine reads a double-quoted name that matches
// no column as a text, so a misspelt column would quietly compare a constant.
QString quotedName(const QString &name)
{
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) +
           QLatin1Char('`');
}

QString likeLiteral(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString boundMarks(qsizetype count)
{
    // A count of zero gives an empty text, so the caller's brackets are left empty.
    return QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
}

} // namespace db
