#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace db {

// What a text column is compared by when it is ordered or looked up through a key.
enum class KeyKind {
    Text,         // letter case ignored, as every comparison of ours
    Spelling,     // letter case, blanks and hyphens ignored: PH-BUA, PHBUA and ph bua are one
    DayFirstDate, // day-first dates (with a time) in order, before any text that is no such date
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

// The key of a text: UTF-8 whose plain byte order is the order of its kind, so that any
// SQLite program can index and compare it.
std::string keyOf(KeyKind kind, std::string_view text);
QString keyOf(KeyKind kind, const QString &text);

// The date of a day-first date text ("12-05-2019", "1/2/1998", "3.11.2004") or of an ISO one
// ("2019-05-12"), as yyyymmdd, followed by hhmmss when a time of day follows it after a blank
// ("12-05-2019 14:30", "12-05-2019 14:30:25"): a date's own moments order after it and
// before the next day. Empty when the text is not a real date written so.
std::string dayFirstDate(std::string_view text);

} // namespace db
