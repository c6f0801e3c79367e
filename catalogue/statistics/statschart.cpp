/*
 * Draws four totals as a Qt bar chart and, in the 3D type, paints a top and a side face onto each
 * bar. The values live in the bar set alone: setRowValue writes there and rescales the axis, and
 * drawForeground reads them back to place the faces. Changing a value or the type requests a
 * repaint of the viewport.
 */
#include "statschart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>
#include <algorithm>

namespace catalogue {
namespace {

// The order fixes which total each row number stands for, in the axis labels and in rowLabel
// alike.
const char *const RowLabels[StatsChart::Rows] = {"Airline", "Country", "Type", "Linked Pics"};
constexpr qreal BarWidth = 0.5; // of a category
// Offset of the back edge in drawing units: 14 to the right and 10 up, as y grows downwards.
constexpr QPointF Depth{14, -10};

} // namespace

StatsChart::StatsChart(QWidget *parent)
    : QChartView(parent), amounts_(new QBarSet(QStringLiteral("Amount")))
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("STATISTICS SKYFOLIO"));
    auto *series = new QBarSeries;
    series->setBarWidth(BarWidth);
    // The bars must exist from the start, because setRowValue replaces a value and does not add
    // one.
    for (int i = 0; i < Rows; ++i)
        amounts_->append(0);
    series->append(amounts_);
    chart->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    for (const char *label : RowLabels)
        categories->append(QString::fromUtf8(label));
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto *values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setAnimationOptions(QChart::NoAnimation);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    // Needs the chart installed with its value axis, because rescale looks both up through the
    // view.
    rescale();
}

void StatsChart::setRowValue(int row, qint64 value)
{
    // Rows 1 to 4 map to bars 0 to 3; the range is not checked here, so callers must keep to it.
    amounts_->replace(row - 1, qreal(value));
    rescale();
}

qint64 StatsChart::rowValue(int row) const
{
    return qint64(amounts_->at(row - 1));
}

QString StatsChart::rowLabel(int row) const
{
    return QString::fromUtf8(RowLabels[row - 1]);
}

void StatsChart::setChartType(int type)
{
    // Any number other than Bars3D selects the flat chart.
    type_ = type == Bars3D ? Bars3D : Bars2D;
    viewport()->update();
}

QImage StatsChart::picture()
{
    return grab().toImage();
}

// Whole numbers on the axis, with room above the highest bar for its depth.
void StatsChart::rescale()
{
    qreal highest = 0;
    for (int i = 0; i < Rows; ++i)
        highest = std::max(highest, amounts_->at(i));
    auto *axis = static_cast<QValueAxis *>(chart()->axes(Qt::Vertical).constFirst());
    // A highest value of 100 asks for 110. Small or all-zero totals still get an axis up to 4, so
    // the range is never empty. Rounding to nice numbers comes after and may widen it.
    axis->setRange(0, std::max<qreal>(4, highest * 1.1));
    axis->applyNiceNumbers();
    viewport()->update();
}

void StatsChart::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    if (type_ != Bars3D)
        return;
    QAbstractSeries *series = chart()->series().constFirst();
    const QColor face = amounts_->color();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(face.darker(160), 1));
    for (int i = 0; i < Rows; ++i) {
        // Category i is centred on i, so with a width of 0.5 the second bar (i = 1) runs from 0.75
        // to 1.25. Mapping through the chart keeps the faces on the bars after resizing or
        // rescaling, but BarWidth must stay the width given to the series.
        const QPointF topLeft =
            chart()->mapToPosition(QPointF(i - BarWidth / 2, amounts_->at(i)), series);
        const QPointF bottomRight = chart()->mapToPosition(QPointF(i + BarWidth / 2, 0), series);
        const QRectF bar(topLeft, bottomRight);
        QPainterPath top;
        top.moveTo(bar.topLeft());
        top.lineTo(bar.topLeft() + Depth);
        top.lineTo(bar.topRight() + Depth);
        top.lineTo(bar.topRight());
        top.closeSubpath();
        painter->setBrush(face.lighter(130));
        painter->drawPath(top);
        QPainterPath side;
        side.moveTo(bar.topRight());
        side.lineTo(bar.topRight() + Depth);
        side.lineTo(bar.bottomRight() + Depth);
        side.lineTo(bar.bottomRight());
        side.closeSubpath();
        painter->setBrush(face.darker(140));
        painter->drawPath(side);
    }
    painter->restore();
}

} // namespace catalogue
