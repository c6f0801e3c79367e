#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace db {

// What a text column is compared by when it is ordered or looked up through a key.
enum class KeyKind {
    Text,     // letter case ignored, as every comparison of ours
    Spelling, // letter case, blanks and hyphens ignored: PH-BUA, PHBUA and ph bua are one
    Date,     // dates as the user's machine writes them, in date order, before any other text
    Name,     // names and places in the language's order (see collation.h), letter case ignored
};

// One column compared in one way.
struct ColumnKey
{
    QString column = {};
    KeyKind kind = KeyKind::Text;
    // For a column of few values: order indexes hold the key's rank (see ranks.h), a few bytes
    // instead of the whole key, so that an index of many entries fits the page cache.
    bool ranked = false;

    bool operator==(const ColumnKey &) const = default;
};

// The key of a text: UTF-8 that equal texts of its kind share, which a search compares and
// LIKE matches; its plain byte order is the order of its kind except for names.
std::string keyOf(KeyKind kind, std::string_view text);
QString keyOf(KeyKind kind, const QString &text);

// The bytes a key orders by, in plain byte order, so that any SQLite program can index and
// compare them: the language's sort key of a name's key, any other key itself.
std::string orderKeyOf(KeyKind kind, std::string_view key);
// Whether the kind's order keys are bytes (stored as blobs), not text.
constexpr bool ordersByBytes(KeyKind kind)
{
    return kind == KeyKind::Name;
}

// What the keys of every kind depend on besides their texts (the locale's way of writing
// dates and its order of names among them); keys made by other rules are made again.
QString keyRules();

} // namespace db
