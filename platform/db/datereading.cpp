#include "datereading.h"

#include "perlocale.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace db {
namespace {

// Fixed widths, so that the byte order is the date order.
std::string digits(int value, int width)
{
    std::string out = std::to_string(value);
    return std::string(size_t(std::max(0, width - int(out.size()))), '0') + out;
}

std::string_view trimmed(std::string_view text, std::string_view junk = " \t")
{
    const size_t first = text.find_first_not_of(junk);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(junk) - first + 1);
}

// A number of minDigits to maxDigits digits and nothing else; -1 otherwise.
int numberIn(std::string_view text, size_t minDigits, size_t maxDigits)
{
    int value = -1;
    if (text.size() < minDigits || text.size() > maxDigits)
        return -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

struct Token
{
    std::string_view text;
    bool isNumber = false;

    int number(size_t minDigits, size_t maxDigits) const
    {
        return isNumber ? numberIn(text, minDigits, maxDigits) : -1;
    }
};

// The text's three numbers or words between blanks, dashes, slashes, dots and commas; fewer,
// more (a weekday) or a token of digits and letters mixed make it no date.
std::optional<std::array<Token, 3>> threeTokensOf(std::string_view text)
{
    static constexpr std::string_view Separators = " \t-/.,";
    std::array<Token, 3> tokens;
    size_t count = 0, at = 0;
    while ((at = text.find_first_not_of(Separators, at)) != std::string_view::npos) {
        const size_t end = std::min(text.find_first_of(Separators, at), text.size());
        const std::string_view token = text.substr(at, end - at);
        const auto digitCount = size_t(
            std::count_if(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }));
        if ((digitCount != 0 && digitCount != token.size()) || count == 3)
            return std::nullopt;
        tokens[count++] = {token, digitCount != 0};
        at = end;
    }
    return count == 3 ? std::optional(tokens) : std::nullopt;
}

// Two-digit years as the old engine read them: 30 to 99 in the 1900s, 00 to 29 in the 2000s.
int yearOf(const Token &token)
{
    if (const int year = token.number(4, 4); year >= 0)
        return year;
    const int shortYear = token.number(2, 2);
    return shortYear < 0 ? -1 : shortYear + (shortYear < 30 ? 2000 : 1900);
}

std::string yyyymmdd(int year, int month, int day)
{
    // Year 0 and years before it are no dates of a photograph.
    return year >= 1 && QDate::isValid(year, month, day)
               ? digits(year, 4) + digits(month, 2) + digits(day, 2)
               : std::string();
}

std::string folded(std::string_view word)
{
    return QString::fromUtf8(word.data(), qsizetype(word.size())).toCaseFolded().toStdString();
}

std::string folded(const QString &word)
{
    return word.toCaseFolded().toStdString();
}

} // namespace

DateReading::DateReading(const QLocale &locale)
    : dayHalves_{folded(locale.amText()), folded(locale.pmText())}
{
    // The order of the first d, M and y of the short form, outside quoted text.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    std::vector<Part> order;
    bool quoted = false;
    for (const QChar c : format) {
        quoted ^= c == u'\'';
        const Part part = c == u'd' ? Part::Day : c == u'M' ? Part::Month : Part::Year;
        if (!quoted && (c == u'd' || c == u'M' || c == u'y') &&
            std::find(order.begin(), order.end(), part) == order.end())
            order.push_back(part);
    }
    numberOrder_ = order.size() == 3 ? std::array<Part, 3>{order[0], order[1], order[2]}
                                     : std::array<Part, 3>{Part::Day, Part::Month, Part::Year};

    for (const QLocale &language : {locale, QLocale::c()}) {
        for (int month = 1; month <= 12; ++month) {
            for (const QString &name :
                 {language.monthName(month, QLocale::LongFormat),
                  language.monthName(month, QLocale::ShortFormat),
                  language.standaloneMonthName(month, QLocale::LongFormat),
                  language.standaloneMonthName(month, QLocale::ShortFormat)}) {
                QString word = name;
                while (word.endsWith(u'.'))
                    word.chop(1);
                months_.emplace(folded(word), month); // the locale's own meaning comes first
            }
        }
    }
    QString letters;
    for (const Part part : numberOrder_)
        letters += part == Part::Day ? u'd' : part == Part::Month ? u'm' : u'y';
    rules_ = QStringLiteral("dates %1 %2").arg(locale.name(), letters);
}

const DateReading &DateReading::current()
{
    return madeForCurrentLocale<DateReading>();
}

int DateReading::monthNamed(std::string_view word) const
{
    const auto found = months_.find(folded(word));
    return found == months_.end() ? 0 : found->second;
}

std::string DateReading::dateOfParts(std::string_view text) const
{
    const std::optional<std::array<Token, 3>> read = threeTokensOf(text);
    if (!read)
        return {};
    const std::array<Token, 3> &tokens = *read;
    const auto word = std::find_if(tokens.begin(), tokens.end(),
                                   [](const Token &token) { return !token.isNumber; });
    if (word != tokens.end()) {
        std::array<Token, 2> numbers;
        size_t count = 0;
        for (const Token &token : tokens) {
            if (token.isNumber)
                numbers[std::min<size_t>(count++, 1)] = token;
        }
        if (count != 2)
            return {};
        // "2 Apr 2017", "Apr 2, 2017" and "2017 Apr 2" alike.
        const bool yearFirst = numbers[0].text.size() == 4;
        return yyyymmdd(yearOf(numbers[yearFirst ? 0 : 1]), monthNamed(word->text),
                        numbers[yearFirst ? 1 : 0].number(1, 2));
    }
    if (tokens[0].text.size() == 4) // ISO, whatever the locale
        return yyyymmdd(yearOf(tokens[0]), tokens[1].number(1, 2), tokens[2].number(1, 2));
    int year = -1, month = -1, day = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        switch (numberOrder_[i]) {
        case Part::Day:
            day = tokens[i].number(1, 2);
            break;
        case Part::Month:
            month = tokens[i].number(1, 2);
            break;
        case Part::Year:
            year = yearOf(tokens[i]);
            break;
        }
    }
    return yyyymmdd(year, month, day);
}

std::string DateReading::dateOf(std::string_view text) const
{
    text = trimmed(text);
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return dateOfParts(text);

    // A time after the date, as "2003-12-24T14:30" or "12/24/2003 2:30 PM".
    const size_t timeAt = text.find_last_of(" \tT", colon);
    if (timeAt == std::string_view::npos)
        return {};
    const std::string time = timeOf(text.substr(timeAt + 1));
    const std::string date = dateOfParts(trimmed(text.substr(0, timeAt), " \t,"));
    return date.empty() || time.empty() ? std::string() : date + time;
}

std::string DateReading::timeOf(std::string_view text) const
{
    // "H:mm" or "H:mm:ss", with the locale's or the English am and pm after it.
    const size_t halfAt = std::min(text.find_first_of(" \t"), text.size());
    const std::string half = folded(trimmed(text.substr(halfAt)));
    const bool am = half == dayHalves_[0] || half == "am";
    const bool pm = half == dayHalves_[1] || half == "pm";
    if (!half.empty() && !am && !pm)
        return {};
    std::array<int, 3> clock = {-1, -1, 0};
    size_t count = 0;
    for (std::string_view rest = text.substr(0, halfAt); count < 4; ++count) {
        const size_t end = rest.find(':');
        if (count < 3)
            clock[count] = numberIn(rest.substr(0, end), count == 0 ? 1 : 2, 2);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    int &hour = clock[0];
    if (am || pm)
        hour = hour >= 1 && hour <= 12 ? hour % 12 + (pm ? 12 : 0) : -1;
    if (count < 1 || count > 2 || hour < 0 || hour > 23 || clock[1] < 0 || clock[1] > 59 ||
        clock[2] < 0 || clock[2] > 59)
        return {};
    return digits(hour, 2) + digits(clock[1], 2) + digits(clock[2], 2);
}

} // namespace db
