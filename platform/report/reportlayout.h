#pragma once

#include "reporttemplate.h"

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <vector>

class QPainter;

namespace report {

// One printed line: a text per column (block layouts: the label, then the value).
using LineRow = QStringList;

// Where the lines of a template go on a page. Works in points, so the same layout serves
// screen, printer and PDF; the painter is scaled to points by the caller.
class ReportLayout
{
public:
    ReportLayout(ReportTemplate tpl, const QPageLayout &page);

    const ReportTemplate &reportTemplate() const { return template_; }
    const QPageLayout &pageLayout() const { return page_; }
    int linesPerPage() const { return linesPerPage_; }

    // The entry's values (in the template's field order) wrapped into printed lines.
    std::vector<LineRow> entryLines(const QStringList &values) const;

    // total 0: not known yet, the foot shows the page number alone.
    void paintPage(QPainter &painter, const std::vector<LineRow> &lines, int number,
                   int total) const;

private:
    QStringList wrap(const QString &text, qreal width) const;
    std::vector<qreal> columnWidths() const;
    void paintRow(QPainter &painter, const LineRow &row, qreal y) const;

    ReportTemplate template_;
    QPageLayout page_;
    QFont font_;
    QRectF body_;
    qreal lineHeight_;
    int linesPerPage_;
};

} // namespace report
