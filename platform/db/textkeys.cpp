#include "textkeys.h"

#include "jettext.h"

#include <array>
#include <charconv>

namespace db {
namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool isRealDate(int year, int month, int day)
{
    static constexpr std::array<int, 12> Days = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > Days[month - 1])
        return false;
    return month != 2 || day < 29 || isLeapYear(year);
}

// The text's numbers split by one kind of separator, at most three of them.
struct DateParts
{
    std::array<std::string_view, 3> parts;
    size_t count = 0;
};

DateParts splitDate(std::string_view text)
{
    DateParts out;
    const size_t separatorAt = text.find_first_of("-/.");
    if (separatorAt == std::string_view::npos)
        return out;
    const char separator = text[separatorAt];
    while (out.count < 3) {
        const size_t end = text.find(separator);
        out.parts[out.count++] = text.substr(0, end);
        if (end == std::string_view::npos)
            return out;
        text.remove_prefix(end + 1);
    }
    out.count = 4; // more parts than a date has
    return out;
}

// A number of minDigits to maxDigits digits and nothing else; -1 otherwise.
int number(std::string_view digits, size_t minDigits, size_t maxDigits)
{
    int value = 0;
    if (digits.size() < minDigits || digits.size() > maxDigits)
        return -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : -1;
}

std::string yyyymmdd(int year, int month, int day)
{
    if (!isRealDate(year, month, day))
        return {};
    // Fixed widths, so that the byte order is the date order.
    return std::to_string(year + 10000).substr(1) + std::to_string(month + 100).substr(1) +
           std::to_string(day + 100).substr(1);
}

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
    for (const char32_t c : original.toUcs4()) {
        if (!isBlankOrHyphen(c))
            kept += QString::fromUcs4(&c, 1);
    }
    return kept.toStdString();
}

// "H:mm" or "H:mm:ss" as hhmmss; empty when the text is no time of day written so.
std::string hhmmss(std::string_view text)
{
    std::array<int, 3> parts = {-1, -1, 0};
    size_t count = 0;
    for (; count < parts.size(); ++count) {
        const size_t end = text.find(':');
        parts[count] = number(text.substr(0, end), count == 0 ? 1 : 2, 2);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    const auto [hours, minutes, seconds] = parts;
    if (count < 1 || count > 2 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 ||
        seconds < 0 || seconds > 59)
        return {};
    return std::to_string(1000000 + hours * 10000 + minutes * 100 + seconds).substr(1);
}

std::string dateOnly(std::string_view text)
{
    const DateParts date = splitDate(text);
    if (date.count != 3)
        return {};
    if (date.parts[0].size() == 4) // ISO, year first
        return yyyymmdd(number(date.parts[0], 4, 4), number(date.parts[1], 1, 2),
                        number(date.parts[2], 1, 2));
    return yyyymmdd(number(date.parts[2], 4, 4), number(date.parts[1], 1, 2),
                    number(date.parts[0], 1, 2));
}

} // namespace

std::string dayFirstDate(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const size_t blank = text.find(' ');
    const std::string date = dateOnly(text.substr(0, blank));
    if (date.empty() || blank == std::string_view::npos)
        return date;
    const std::string time = hhmmss(text.substr(blank + 1));
    return time.empty() ? std::string() : date + time;
}

std::string keyOf(KeyKind kind, std::string_view text)
{
    switch (kind) {
    case KeyKind::Text:
        return foldedForOrder(text);
    case KeyKind::Spelling:
        return foldedForOrder(withoutBlanksAndHyphens(text));
    case KeyKind::DayFirstDate:
        if (const std::string date = dayFirstDate(text); !date.empty())
            return '1' + date;
        return '2' + foldedForOrder(text);
    }
    return foldedForOrder(text);
}

QString keyOf(KeyKind kind, const QString &text)
{
    return QString::fromStdString(keyOf(kind, text.toStdString()));
}

} // namespace db
