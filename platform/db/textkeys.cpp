#include "textkeys.h"

#include "collation.h"
#include "datereading.h"
#include "jettext.h"

namespace db {
namespace {

bool isBlankOrHyphen(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'-' || c == U'\u00A0' ||
           (c >= U'\u2010' && c <= U'\u2015');
}

std::string withoutBlanksAndHyphens(std::string_view text)
{
    const QString original = QString::fromUtf8(text.data(), qsizetype(text.size()));
    QString kept;
    kept.reserve(original.size());
    // Going by whole code points keeps characters that take two UTF-16 units in one piece.
    for (const char32_t c : original.toUcs4()) {
        if (!isBlankOrHyphen(c))
            kept += QString::fromUcs4(&c, 1);
    }
    return kept.toStdString();
}

} // namespace

std::string keyOf(KeyKind kind, std::string_view text)
{
    switch (kind) {
    case KeyKind::Text:
    case KeyKind::Name:
        return foldedForOrder(text);
    case KeyKind::Spelling:
        return foldedForOrder(withoutBlanksAndHyphens(text));
    case KeyKind::Date:
        if (const std::string date = DateReading::current().dateOf(text); !date.empty())
            return '1' + date;
        return '2' + foldedForOrder(text);
    }
    return foldedForOrder(text);
}

std::string orderKeyOf(KeyKind kind, std::string_view key)
{
    return ordersByBytes(kind) ? Collation::current().sortKey(key) : std::string(key);
}

QString keyRules()
{
    return QStringLiteral("keys 4; %1; %2")
        .arg(DateReading::current().rules(), Collation::current().rules());
}

QString keyOf(KeyKind kind, const QString &text)
{
    return QString::fromStdString(keyOf(kind, text.toStdString()));
}

} // namespace db
