#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

// One printed field: a column (heading above, width in percent of the line) or, in a block
// layout, a labelled line of the entry's block.
struct TemplateField
{
    QString field;
    QString caption; // heading of a column, label of a block line
    int width = 0;   // percent of the line; columns only
};

// A report template in its plain-text form, one setting per line:
//
//   # a comment; blank lines are ignored
//   table spotlog
//   order Airline, Country
//   orientation portrait | landscape
//   fontsize 10
//   column 25 Airline Airline heading      (width in percent, field, heading text)
//   label Airline Airline:                 (field, label text; a block per entry)
//
// A template has columns or labels, not both. Table, order and field names are checked
// against the catalogue before any SQL is built (see Report).
struct ReportTemplate
{
    QString table;
    QStringList order;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int fontSize = 10;
    std::vector<TemplateField> fields;
    bool block = false; // labelled lines per entry instead of columns

    QStringList fieldNames() const;

    // Errors: TemplateNotFound when the file is missing, BadTemplate naming file and line.
    static ReportTemplate load(const QString &path);
    static ReportTemplate parse(const QString &text, const QString &fileName);
};

} // namespace report
