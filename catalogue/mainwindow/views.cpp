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
    // What the view shows (T), hides (F) or leaves as it is (-), in the order of the panels;
    // null: the view changes none.
    const char *panels;
};

// clang-format off
const TabDefinition Tabs[] = {
    // caption             key          tool tip                               panels
    {"Main View",          "Main",      "Main view without editing",           "TFFFFFFFFF"},
    {"Edit Main View",     "EditMain",  "Main view with editing",              "TFFFFFFFFF"},
    {"Detail View",        "Detail",    "Detail view without editing",         "FTFFFFFFTF"},
    {"Edit Detail View",   "EditDetail","Detail view with editing",            "FTTFFFFFTF"},
    {"Search View",        "Search",    "Search in the DataBase with editing", "TFFFFFFFFF"},
    {"ThumbGrid",          "Tgrid",     "Grid with thumbnail preview",         "FTFFFFTFFT"},
    {"Refresh Database",   "Refresh",   "Reload the DataBase",                 nullptr},
    {"Print Screen",       "Print",     "Print the DataBase",                  "FTFFFTFFFF"},
    {"Stats",              "Stat",      "Statistics",                          "FTFFFFTFFF"},
    {"About",              "About",     "Version Information",                 nullptr},
    {"Web",                "Web",       "Web information",                     "FTFTTFF-F-"},
    {"&Help",              "HLP",       "Help File",                           nullptr},
    {"E&xit Program",      "Exit",      "End the Program",                     nullptr},
};
// clang-format on
static_assert(std::size(Tabs) == std::size_t(View::Exit) + 1,
              "one tab per view, in the views' order");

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
    const char *states = definition(view).panels;
    if (!states)
        return;
    for (int i = 0; i < PanelCount; ++i) {
        const char state = states[i];
        if (state == '-' || !panels_[i])
            continue;
        if (i == Goto)
            panels_[i]->setEnabled(state == 'T');
        else
            panels_[i]->setVisible(state == 'T');
    }
}

void Views::setThumbGridTab(bool present)
{
    const bool full = TabStrip1->count() == FullTabCount;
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
    return definition(view).panels != nullptr;
}

} // namespace catalogue
