/*
 * Breaks an entry's values into lines of text and paints pages of such lines, measuring in points.
 * The constructor derives the font, line height, body area and lines per page that the other
 * methods share. A block template prints caption and value side by side with a blank line after
 * the entry; otherwise fields are columns under bold headings. Wrapping and painting both take
 * their widths from columnWidths(), which keeps the text within its column.
 */
#include "reportlayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace report {

namespace {
// Captions of a block take 0.3 of the body width and values the remaining 0.7.
constexpr qreal BlockLabelShare = 0.3;
}

ReportLayout::ReportLayout(ReportTemplate tpl, const QPageLayout &page)
    : template_(std::move(tpl)), page_(page)
{
    // Must precede paintRect() below, because turning the page changes the printable area.
    page_.setOrientation(template_.orientation);
    // Pixel size in a point-based painter: metrics do not depend on the device.
    font_.setFamily(QStringLiteral("DejaVu Sans"));
    font_.setPixelSize(template_.fontSize);
    lineHeight_ = QFontMetricsF(font_).lineSpacing();
    const QRectF paint = page_.paintRect(QPageLayout::Point);
    // Headings above, one spare line and the page number below.
    const int headingLines = template_.block ? 0 : 2;
    // With headings, a printable height of 700 and a line height of 14, the body is 700 - 4 * 14 =
    // 644 high and holds 46 lines; a block template keeps 672 and holds 48.
    body_ = QRectF(paint.left(), paint.top() + headingLines * lineHeight_, paint.width(),
                   paint.height() - (headingLines + 2) * lineHeight_);
    // At least one line, so that even a tiny page can show something.
    linesPerPage_ = std::max(1, int(body_.height() / lineHeight_));
}

std::vector<qreal> ReportLayout::columnWidths() const
{
    std::vector<qreal> widths;
    if (template_.block)
        return {body_.width() * BlockLabelShare, body_.width() * (1 - BlockLabelShare)};
    // Field widths are percentages of the body: 20 on a body 500 wide gives 100 points.
    for (const TemplateField &f : template_.fields)
        widths.push_back(body_.width() * f.width / 100.0);
    return widths;
}

QStringList ReportLayout::wrap(const QString &text, qreal width) const
{
    const QFontMetricsF metrics(font_);
    // One average character is held back as a gap to the next column, but the room stays at least
    // one character wide.
    const qreal room =
        std::max<qreal>(width - metrics.averageCharWidth(), metrics.averageCharWidth());
    // Most cells fit on one line: one measurement instead of one per word.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= room)
        return {text};
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        // Runs of spaces collapse here, whereas text that took the short way above keeps them.
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A single word wider than the room gets its own line uncut; paintRow() shortens it
            // when painting.
            if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > room) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        // Also runs for an empty paragraph, so "a\n\nb" keeps its blank line in the middle.
        lines << line;
    }
    return lines;
}

std::vector<LineRow> ReportLayout::entryLines(const QStringList &values) const
{
    const std::vector<qreal> widths = columnWidths();
    std::vector<LineRow> rows;
    if (template_.block) {
        for (std::size_t i = 0; i < template_.fields.size(); ++i) {
            // wrap() returns at least one line even for empty text, so a field without a value
            // still prints its caption.
            const QStringList lines = wrap(values.value(qsizetype(i)).trimmed(), widths[1]);
            for (qsizetype k = 0; k < lines.size(); ++k)
                rows.push_back({k == 0 ? template_.fields[i].caption : QString(), lines[k]});
        }
        // The blank row that separates entries counts as a line when pages are cut.
        rows.push_back({});
        return rows;
    }
    std::vector<QStringList> cells;
    std::size_t height = 1;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        cells.push_back(wrap(values.value(qsizetype(i)).trimmed(), widths[i]));
        height = std::max(height, std::size_t(cells.back().size()));
    }
    // Cells of one and three lines make three rows; value() past a cell's end gives an empty
    // string, which keeps the columns aligned.
    for (std::size_t k = 0; k < height; ++k) {
        LineRow row;
        for (const QStringList &cell : cells)
            row << cell.value(qsizetype(k));
        rows.push_back(row);
    }
    return rows;
}

void ReportLayout::paintRow(QPainter &painter, const LineRow &row, qreal y) const
{
    qreal x = body_.left();
    const std::vector<qreal> widths = columnWidths();
    // The row's own size is checked too, because the blank row after a block has no cells.
    for (std::size_t i = 0; i < widths.size() && i < std::size_t(row.size()); ++i) {
        // A heading wider than its column is cut short rather than run into the next one.
        const QString text = painter.fontMetrics().elidedText(row[qsizetype(i)], Qt::ElideRight,
                                                              int(widths[i] - lineHeight_ / 2));
        painter.drawText(QRectF(x, y, widths[i], lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        x += widths[i];
    }
}

void ReportLayout::paintPage(QPainter &painter, const std::vector<LineRow> &lines, int number,
                             int total) const
{
    painter.setFont(font_);
    painter.setPen(Qt::black);
    const QRectF paint = page_.paintRect(QPageLayout::Point);
    if (!template_.block) {
        QFont bold = font_;
        bold.setBold(true);
        // Set before paintRow(), which measures with the painter's current font when it shortens
        // text.
        painter.setFont(bold);
        LineRow headings;
        for (const TemplateField &f : template_.fields)
            headings << f.caption;
        paintRow(painter, headings, paint.top());
        // With a line height of 14 the headings fill 0 to 14, the rule lies at 21 and the body
        // starts at 28.
        painter.drawLine(QPointF(paint.left(), paint.top() + 1.5 * lineHeight_),
                         QPointF(paint.right(), paint.top() + 1.5 * lineHeight_));
        painter.setFont(font_);
    }
    qreal y = body_.top();
    for (const LineRow &row : lines) {
        paintRow(painter, row, y);
        y += lineHeight_;
    }
    // The footer takes the bottom line of the printable area; the body ends one line above it.
    painter.drawText(QRectF(paint.left(), paint.bottom() - lineHeight_, paint.width(), lineHeight_),
                     Qt::AlignHCenter,
                     total > 0 ? QStringLiteral("Page %1 of %2").arg(number).arg(total)
                               : QStringLiteral("Page %1").arg(number));
}

} // namespace report
