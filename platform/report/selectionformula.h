#pragma once

#include <QString>
#include <QVariant>

namespace report {

// A record selection of the form {TABLE. Field} like 'pattern' (spaces around the names
// free, "like" in any letter case, a quote inside the pattern doubled). In the pattern "*"
// matches any run and "?" one character; everything else matches itself, letter case
// included. A null value counts as empty text. An empty formula selects every entry.
class SelectionFormula
{
public:
    SelectionFormula() = default;
    // BadFormula for any other text.
    static SelectionFormula parse(const QString &text);

    bool selectsAll() const { return field_.isEmpty(); }
    const QString &table() const { return table_; }
    const QString &field() const { return field_; }
    const QString &pattern() const { return pattern_; }

    bool matches(const QVariant &value) const;
    static bool wildcardMatch(QStringView pattern, QStringView text);

private:
    QString table_;
    QString field_;
    QString pattern_;
};

} // namespace report
