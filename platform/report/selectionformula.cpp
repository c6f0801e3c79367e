/*
 * Parses a single "like" condition and tests values against its pattern. Blank text leaves the
 * field name empty, which selectsAll() takes as "no condition", so matches() then accepts every
 * value without looking at the pattern.
 */
#include "selectionformula.h"

#include "reporterror.h"

#include <QRegularExpression>

namespace report {

SelectionFormula SelectionFormula::parse(const QString &text)
{
    SelectionFormula result;
    if (text.trimmed().isEmpty())
        return result;
    static const QRegularExpression Shape(QStringLiteral(
        R"(^\s*\{\s*([A-Za-z_]\w*)\s*\.\s*([A-Za-z_]\w*)\s*\}\s*(?i:like)\s*'((?:[^']|'')*)'\s*$)"));
    const QRegularExpressionMatch match = Shape.match(text);
    if (!match.hasMatch())
        throw ReportError(BadFormula,
                          QStringLiteral("The selection formula %1 cannot be read").arg(text));
    result.table_ = match.captured(1);
    result.field_ = match.captured(2);
    // The expression admits quotes only in pairs, so 'O''Hare*' becomes O'Hare*.
    result.pattern_ = match.captured(3).replace(QStringLiteral("''"), QStringLiteral("'"));
    return result;
}

bool SelectionFormula::matches(const QVariant &value) const
{
    return selectsAll() || wildcardMatch(pattern_, value.isNull() ? QString() : value.toString());
}

// Greedy match with one backtrack point for the last "*": linear in practice.
bool SelectionFormula::wildcardMatch(QStringView pattern, QStringView text)
{
    qsizetype p = 0, t = 0, starAt = -1, resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starAt >= 0) {
            // Lets the last star take one more character and tries again behind it. With "*ab" on
            // "aab", b fails against the second a, so matching resumes at index 1 and succeeds.
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace report
