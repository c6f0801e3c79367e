#include "views.h"

#include "platform/ui/namedwidgets.h"
#include "platform/ui/tabstepkeys.h"
#include "shared/errorboundary.h"

#include <QKeySequence>
#include <QStyle>
#include <QTabBar>
#include <algorithm>
#include <optional>

namespace catalogue {
namespace {

struct TabDefinition
{
    const char *caption;
    const char *key;
    const char *toolTip;
};

// clang-format off
const TabDefinition Tabs[] = {
    // caption             key          tool tip
    {"Main View",          "Main",      "Main view without editing"},
    {"Edit Main View",     "EditMain",  "Main view with editing"},
    {"Detail View",        "Detail",    "Detail view without editing"},
    {"Edit Detail View",   "EditDetail","Detail view with editing"},
    {"Search View",        "Search",    "Search in the DataBase with editing"},
    {"ThumbGrid",          "Tgrid",     "Grid with thumbnail preview"},
    {"Refresh Database",   "Refresh",   "Reload the DataBase"},
    {"Print Screen",       "Print",     "Print the DataBase"},
    {"Stats",              "Stat",      "Statistics"},
    {"About",              "About",     "Version Information"},
    {"Web",                "Web",       "Web information"},
    {"&Help",              "HLP",       "Help File"},
    {"E&xit Program",      "Exit",      "End the Program"},
};
// clang-format on
static_assert(std::size(Tabs) == std::size_t(View::Exit) + 1,
              "one tab per view, in the views' order");

using PanelSet = unsigned;

constexpr PanelSet panels(std::initializer_list<Views::Panel> named)
{
    PanelSet set = 0;
    for (const Views::Panel panel : named)
        set |= 1U << panel;
    return set;
}

// What choosing a view does to the panels: it shows those named, leaves the kept ones as they
// are and hides every other (Goto is disabled instead). The views not listed change none.
struct ViewPanels
{
    View view;
    PanelSet shown;
    PanelSet kept = 0;
};

using enum Views::Panel;
const ViewPanels PanelsOfViews[] = {
    {View::Main, panels({Grid})},
    {View::EditMain, panels({Grid})},
    {View::Detail, panels({Detail, Goto})},
    {View::EditDetail, panels({Detail, EditControls, Goto})},
    {View::Search, panels({Grid})},
    {View::ThumbGrid, panels({Detail, Stats, ThumbGrid})},
    {View::Print, panels({Detail, Print})},
    {View::Stats, panels({Detail, Stats})},
    {View::Web, panels({Detail, SearchHint, Web}), panels({Amounts, ThumbGrid})},
};

const ViewPanels *panelsOf(View view)
{
    const auto found = std::find_if(std::begin(PanelsOfViews), std::end(PanelsOfViews),
                                    [view](const ViewPanels &entry) { return entry.view == view; });
    return found == std::end(PanelsOfViews) ? nullptr : found;
}

// The number of tabs when the thumbnail grid has its own. setThumbGridTab tells from this count
// alone whether that tab is there, so it relies on no other tab being added or removed.
constexpr int FullTabCount = int(std::size(Tabs));

const TabDefinition &definition(View view)
{
    return Tabs[std::size_t(view)];
}

std::optional<View> viewOfKey(const QString &key)
{
    for (std::size_t i = 0; i < std::size(Tabs); ++i) {
        if (key == QLatin1String(Tabs[i].key))
            return View(i);
    }
    return std::nullopt;
}

} // namespace

Views::Views(QWidget *parent)
    : QObject(parent), TabStrip1(ui::named(new QTabBar(parent), QStringLiteral("TabStrip1")))
{
    TabStrip1->setExpanding(false);
    // On a narrow window the strip scrolls by its arrow buttons, whatever the style prefers;
    // captions stay whole.
    TabStrip1->setUsesScrollButtons(true);
    TabStrip1->setElideMode(Qt::ElideNone);
    TabStrip1->setFocusPolicy(Qt::StrongFocus);
    for (const TabDefinition &tab : Tabs) {
        const int index = TabStrip1->addTab(QString::fromUtf8(tab.caption));
        TabStrip1->setTabData(index, QString::fromUtf8(tab.key));
        TabStrip1->setTabToolTip(index, QString::fromUtf8(tab.toolTip));
    }
    // However narrow the window, the widest tab fits beside the arrows and can be read whole.
    int widest = 0;
    for (int i = 0; i < TabStrip1->count(); ++i)
        widest = std::max(widest, TabStrip1->tabRect(i).width());
    TabStrip1->setMinimumWidth(
        widest + 3 * TabStrip1->style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr,
                                                     TabStrip1));
    shared::connectGuarded(TabStrip1, &QTabBar::currentChanged, TabStrip1,
                           [this] { TabStrip1_Click(); });
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == TabStrip1->currentIndex()) // the tab already chosen runs again
            shared::guarded(TabStrip1, [this] { TabStrip1_Click(); });
    });
    // Wherever the focus is, as in a tabbed dialog: the grid keeps the arrow keys.
    ui::addTabStepKeys(parent, [this](int direction) {
        shared::guarded(TabStrip1, [&] { stepView(direction); });
    });
}

void Views::stepView(int direction)
{
    const int count = TabStrip1->count();
    for (int step = 1, index = TabStrip1->currentIndex(); step < count; ++step) {
        // From Main at 0 with all 13 tabs, a step of -1 gives (0 - 1 + 13) % 13 = 12, which is
        // Exit; it and Help at 11 have no panels, so Web at 10 is chosen. Adding count keeps the
        // remainder from going negative, and the loop stops before it comes round to the starting
        // tab.
        index = (index + direction + count) % count;
        const auto view = viewOfKey(TabStrip1->tabData(index).toString());
        if (view && changesPanels(*view) && TabStrip1->isTabEnabled(index)) {
            TabStrip1->setCurrentIndex(index);
            return;
        }
    }
}

int Views::tabIndex(View view) const
{
    // Positions shift, so the key is searched for: without the thumbnail grid's tab, Refresh
    // stands at 5 instead of 6. The result is -1 when the view has no tab at present.
    const QLatin1String key(definition(view).key);
    for (int i = 0; i < TabStrip1->count(); ++i) {
        if (TabStrip1->tabData(i).toString() == key)
            return i;
    }
    return -1;
}

void Views::select(View view)
{
    const int index = tabIndex(view);
    if (index < 0)
        return;
    // setCurrentIndex emits nothing when the index stays the same, so choosing the current view
    // again has to call the handler directly.
    if (index == TabStrip1->currentIndex())
        TabStrip1_Click();
    else
        TabStrip1->setCurrentIndex(index);
}

void Views::TabStrip1_Click()
{
    const int index = TabStrip1->currentIndex();
    if (index < 0)
        return;
    if (const auto view = viewOfKey(TabStrip1->tabData(index).toString())) {
        showPanels(*view);
        emit chosen(*view);
    }
}

void Views::showPanels(View view)
{
    const ViewPanels *states = panelsOf(view);
    if (!states)
        return;
    for (int i = 0; i < PanelCount; ++i) {
        if ((states->kept & (1U << i)) || !panels_[i])
            continue;
        const bool shown = states->shown & (1U << i);
        if (i == Goto)
            panels_[i]->setEnabled(shown);
        else
            panels_[i]->setVisible(shown);
    }
}

void Views::setThumbGridTab(bool present)
{
    const bool full = TabStrip1->count() == FullTabCount;
    // With the signals blocked, removing the current tab moves the selection without running
    // TabStrip1_Click, so the panels stay as they were until the next choice. The enum value
    // serves as the insert position because the tabs before this one are all present.
    const QSignalBlocker quiet(TabStrip1); // adding or removing a tab is not choosing a view
    if (present && !full) {
        const TabDefinition &tab = definition(View::ThumbGrid);
        const int index =
            TabStrip1->insertTab(int(View::ThumbGrid), QString::fromUtf8(tab.caption));
        TabStrip1->setTabData(index, QString::fromUtf8(tab.key));
        TabStrip1->setTabToolTip(index, QString::fromUtf8(tab.toolTip));
    } else if (!present && full) {
        TabStrip1->removeTab(tabIndex(View::ThumbGrid));
    }
}

bool Views::changesPanels(View view)
{
    return panelsOf(view) != nullptr;
}

} // namespace catalogue
