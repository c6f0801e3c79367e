#pragma once

#include "catalogue/windows/catalogueview.h"

#include <QObject>
#include <array>

class QTabBar;
class QWidget;

namespace catalogue {

// The tab strip of views: which tabs there are (the thumbnail grid's may be switched off),
// which panels each view shows or hides, and which view a tab stands for.
class Views : public QObject
{
    Q_OBJECT

public:
    // The areas a view shows or hides (views.cpp says which, view by view).
    enum Panel {
        Grid,
        Detail,
        EditControls,
        SearchHint,
        Web,
        Print,
        Stats,
        Amounts,
        Goto, // enabled or disabled rather than shown
        ThumbGrid,
        PanelCount
    };
    using Panels = std::array<QWidget *, PanelCount>;

    explicit Views(QWidget *parent);

    QTabBar *tabs() const { return TabStrip1; }
    void setPanels(const Panels &panels) { panels_ = panels; }
    // Chooses the view's tab; chosen again when it is the current one.
    void select(View view);
    // Whether the thumbnail grid has its tab.
    void setThumbGridTab(bool present);
    // Chooses the next (+1) or previous (-1) tab that shows a view, round the strip; the
    // tabs that act (refresh, about, help, exit) are passed over.
    void stepView(int direction);
    // Whether choosing the view shows or hides panels (the others are actions).
    static bool changesPanels(View view);

signals:
    // A tab was chosen, or chosen again: its panels are already shown or hidden.
    void chosen(View view);

private:
    int tabIndex(View view) const;
    void TabStrip1_Click();
    void showPanels(View view);

    QTabBar *TabStrip1;
    Panels panels_{};
};

} // namespace catalogue
