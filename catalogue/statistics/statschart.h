#pragma once

#include <QChartView>
#include <array>

class QBarSet;

namespace catalogue {

// The four totals as labelled bars, flat or with a painted depth. The depth is drawn over
// the flat chart rather than by a 3D engine, so the chart needs no OpenGL and looks the same
// on every screen, offscreen included.
class StatsChart : public QChartView
{
    Q_OBJECT

public:
    enum Type { Bars3D = 0, Bars2D = 1 };
    static constexpr int Rows = 4;

    explicit StatsChart(QWidget *parent = nullptr);

    // Row is 1-based, as the rows of the chart's data grid.
    void setRowValue(int row, qint64 value);
    qint64 rowValue(int row) const;
    QString rowLabel(int row) const;
    void setChartType(int type);
    int chartType() const { return type_; }
    // The chart as it shows, for saving.
    QImage picture();

protected:
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void rescale();

    QBarSet *amounts_;
    int type_ = Bars2D;
};

} // namespace catalogue
