#pragma once

#include <QStringList>
#include <initializer_list>

// A list of plain texts: the sources allow no implicit conversion from char strings.
inline QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}
