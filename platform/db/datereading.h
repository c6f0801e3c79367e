#pragma once

#include <QLocale>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace db {

// Reads dates as a machine of one locale writes them: its short date form, ISO dates, day-first
// or month-first numbers in the locale's order, and month names in its language or in English.
class DateReading
{
public:
    explicit DateReading(const QLocale &locale);

    // The reading of the program's locale (QLocale()), made once per locale.
    static const DateReading &current();

    // "yyyymmdd", followed by "hhmmss" when a time is written after the date; empty when the
    // text is no real date written in one of those forms.
    std::string dateOf(std::string_view text) const;

    // What the reading depends on, to be recorded beside anything made with it.
    const QString &rules() const { return rules_; }

private:
    enum class Part { Day, Month, Year };

    int monthNamed(std::string_view word) const;
    std::string dateOfParts(std::string_view text) const;
    std::string timeOf(std::string_view text) const;

    std::array<Part, 3> numberOrder_;
    std::unordered_map<std::string, int> months_; // folded names and abbreviations
    std::array<std::string, 2> dayHalves_;        // folded "am" and "pm" of the locale
    QString rules_;
};

} // namespace db
