#include "registrationcountry.h"

#include <QFile>
#include <QTextStream>
#include <vector>

namespace catalogue {
namespace {

struct Mark
{
    QString written;      // as the table writes it, with its hyphen if it has one
    QString compact;      // without the hyphen
    bool pattern = false; // the whole registration must fit it
    QString country;
};

// What follows a mark: one character at least after N, JA or HL (N1 is a registration), two
// after a mark with a hyphen, so a bare "PH" is not read as P- and a letter.
qsizetype shortestRest(const Mark &mark)
{
    return mark.written.contains(QLatin1Char('-')) ? 2 : 1;
}

bool isPatternMark(const QString &mark)
{
    return mark.contains(QLatin1Char('#')) || mark.contains(QLatin1Char('@')) ||
           mark.contains(QLatin1Char('?'));
}

std::vector<Mark> readMarks()
{
    QFile file(QStringLiteral(":/skyfolio/nationalitymarks.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {}; // compiled in: it is always there
    std::vector<Mark> marks;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || tab <= 0)
            continue;
        const QString written = line.left(tab);
        marks.push_back({written, QString(written).remove(QLatin1Char('-')), isPatternMark(written),
                         line.mid(tab + 1).trimmed()});
    }
    return marks;
}

const std::vector<Mark> &marks()
{
    static const std::vector<Mark> all = readMarks();
    return all;
}

bool fits(QChar c, QChar wanted)
{
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool letter = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
    switch (wanted.unicode()) {
    case '#':
        return digit;
    case '@':
        return letter;
    case '?':
        return digit || letter;
    default:
        return c == wanted;
    }
}

bool fitsPattern(const QString &registration, const QString &pattern)
{
    if (registration.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (!fits(registration.at(i), pattern.at(i)))
            return false;
    }
    return true;
}

// A mark fits a registration written with a hyphen when it starts it, or, for a mark
// without one (N, JA, HL), when it is all that stands before the hyphen.
bool fitsWritten(const Mark &mark, const QString &written)
{
    if (mark.pattern)
        return fitsPattern(written, mark.written);
    if (!mark.written.contains(QLatin1Char('-')))
        return written.section(QLatin1Char('-'), 0, 0) == mark.written;
    return written.size() >= mark.written.size() + shortestRest(mark) &&
           written.startsWith(mark.written);
}

bool fitsCompact(const Mark &mark, const QString &compact)
{
    if (mark.pattern)
        return fitsPattern(compact, mark.compact);
    return compact.size() >= mark.compact.size() + shortestRest(mark) &&
           compact.startsWith(mark.compact);
}

} // namespace

QString countryForRegistration(const QString &registration)
{
    QString written = registration.toUpper();
    written.removeIf([](QChar c) { return c.isSpace(); });
    const bool hyphenated = written.contains(QLatin1Char('-'));
    const QString compact = QString(written).remove(QLatin1Char('-'));
    const Mark *best = nullptr;
    for (const Mark &mark : marks()) {
        if (!(hyphenated ? fitsWritten(mark, written) : fitsCompact(mark, compact)))
            continue;
        // A pattern names the whole registration, so it is surer than any prefix.
        const auto rank = [](const Mark &m) {
            return m.pattern ? qsizetype(1000) : m.compact.size();
        };
        if (!best || rank(mark) > rank(*best))
            best = &mark;
    }
    return best ? best->country : QString();
}

} // namespace catalogue
