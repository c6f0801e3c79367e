#pragma once

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace catalogue {

class CatalogueSession;
class StatsChart;

// The statistics panel (Frame8): "&Show Graph" counts airlines, countries, types and linked
// pictures in the whole table and shows them as bars and as four totals; afterwards the main
// window shows the whole catalogue in its default order again.
class StatsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit StatsPanel(CatalogueSession &session, QWidget *parent = nullptr);

    QPushButton *ChartCMD;
    QPushButton *WhichCMD;
    QPushButton *SaveChartCMD;
    StatsChart *MSChart1;
    QGroupBox *Frame9;
    std::array<QLabel *, 4> totals{}; // Label13 to Label16

    void ChartCMD_Click();
    void WhichCMD_Click();
    void SaveChartCMD_Click();
    // The Stats and ThumbGrid views hide the chart and its buttons until the next count.
    void hideChart();

private:
    CatalogueSession &session_;
    bool threeD_ = false; // the chart's bars; the button offers the other kind
};

} // namespace catalogue
