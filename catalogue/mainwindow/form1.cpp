#include "form1.h"

#include "catalogue/editing/copyselect.h"
#include "catalogue/editing/dateform.h"
#include "catalogue/pictures/entrypicture.h"
#include "catalogue/pictures/picturewindows.h"
#include "catalogue/reports/printpanel.h"
#include "catalogue/search/gotoform.h"
#include "catalogue/search/orderbyform.h"
#include "catalogue/search/queryform.h"
#include "catalogue/search/search.h"
#include "catalogue/store/catalogueschema.h"
#include "catalogue/store/globals.h"
#include "catalogue/store/photorecord.h"
#include "catalogue/store/sortorders.h"
#include "frmsplash.h"
#include "orderpanel.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/lockfile.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/dbwidgets/recordsetmodel.h"
#include "platform/ui/comboboxes.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/helplauncher.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/windowplaces.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/msgboxr.h"
#include "shared/programdirectory.h"
#include "slidesettings.h"
#include "thumbgridpanel.h"
#include "webpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <functional>
#include <optional>

namespace catalogue {
namespace {

const QString TitlePrefix = QStringLiteral("Skyfolio - Total Records ");
const QString UseSlideInfo = QStringLiteral("&Use Slide Info");
const QString NotUseSlideInfo = QStringLiteral("Not &use Slide Info");
const QString UseThumbgrid = QStringLiteral("Use &Thumbgrid");
const QString NotUseThumbgrid = QStringLiteral("N&ot use Thumbgrid");
const QString LinkedOnLoad = QStringLiteral("Total pictures linked on Load:");
const QString ReadOnlyMark = QStringLiteral(" (read-only)");
constexpr int FullTabCount = 13;
constexpr int ThumbGridTabIndex = 5;

struct TabDefinition
{
    const char *caption;
    const char *key;
    const char *toolTip;
};

const TabDefinition Tabs[] = {
    {"Main View", "Main", "Main view without editing"},
    {"Edit Main View", "EditMain", "Main view with editing"},
    {"Detail View", "Detail", "Detail view without editing"},
    {"Edit Detail View", "EditDetail", "Detail view with editing"},
    {"Search View", "Search", "Search in the DataBase with editing"},
    {"ThumbGrid", "Tgrid", "Grid with thumbnail preview"},
    {"Refresh Database", "Refresh", "Reload the DataBase"},
    {"Print Screen", "Print", "Print the DataBase"},
    {"Stats", "Stat", "Statistics"},
    {"About", "About", "Version Information"},
    {"Web", "Web", "Web information"},
    {"Help", "HLP", "Help File"},
    {"Exit Program", "Exit", "End the Program"},
};
static_assert(std::size(Tabs) == size_t(View::Exit) + 1, "one tab per view, in the views' order");

// What a view shows (T), hides (F) or leaves as it is (-), in the order of PanelStates.
struct ViewPanels
{
    const char *caption;
    const char
        *states; // DBGrid1 Frame1 Frame2 Frame3 Frame4 Frame6 Frame8 Frame9 GotoCMD FrameGRID
};

const ViewPanels ViewTable[] = {
    {"Main View", "TFFFFFFFFF"},    {"Edit Main View", "TFFFFFFFFF"},
    {"Detail View", "FTFFFFFFTF"},  {"Edit Detail View", "FTTFFFFFTF"},
    {"Search View", "TFFFFFFFFF"},  {"ThumbGrid", "FTFFFFTFFT"},
    {"Print Screen", "FTFFFTFFFF"}, {"Stats", "FTFFFFTFFF"},
    {"Web", "FTFTTFF-F-"},
};

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// The splash's walk: indexes made where the file allows, the table counted, the pause, then
// one pass with progress in whole percents. Errors come back as the result.
std::optional<db::DbError> walkCatalogue(const QString &path,
                                         const std::function<void(int)> &report)
{
    try {
        const auto database = db::DbEngine::instance().openDatabase(path);
        try {
            ensureIndexes(*database);
        } catch (const db::DbError &) {
            // A read-only catalogue still opens; its searches are only slower.
        }
        const auto table =
            database->openRecordset(QStringLiteral("spotlog"), db::RecordsetType::Dynaset);
        if (table->recordCount() > 0) {
            table->moveLast();
            table->moveFirst();
        }
        globals().pause(std::chrono::seconds(2));
        int reported = -1;
        report(0);
        while (!table->eof()) {
            const int percent = int(table->percentPosition());
            if (percent != reported) // a million rows, a hundred steps
                report(reported = percent);
            table->moveNext();
        }
        return std::nullopt;
    } catch (const db::DbError &error) {
        return error;
    }
}

} // namespace

using ui::button;
using ui::indexed;
using ui::label;
using ui::named;

Form1::Form1(QWidget *parent)
    : QMainWindow(parent), Data1(new db::DataControl(this)),
      pictures_(new PictureWindows(*this, this)), previewPicture_(new ui::LatestPicture(this))
{
    setObjectName(QStringLiteral("Form1"));
    ui::WindowPlaces::remember(this);
    previewPicture_->setObjectName(QStringLiteral("previewPicture"));
    setWindowTitle(TitlePrefix + QLatin1Char('0'));
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setRecordSource(QStringLiteral("SPOTLOG"));
    buildWindow();
    buildTabs();
    bindDetailBoxes();
    wireEvents();
    printPanel_ = new PrintPanel(this, {printOptions, Command9, Combofields, FilterText, Setfilter,
                                        ResetFilter, Labelfilter});
    resize(1200, 760);
}

// The windows without owner go with the main window, so none can outlive it.
Form1::~Form1()
{
    delete queryForm_;
    delete search_;
}

// ---------------------------------------------------------------- layout

void Form1::buildWindow()
{
    TabStrip1 = named(new QTabBar, QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    TabStrip1->setFocusPolicy(Qt::StrongFocus);

    DBGrid1 = named(new QTableView, QStringLiteral("DBGrid1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    db::bindGrid(DBGrid1, Data1);

    Frame1 = buildDetailPanel();
    Frame4 = new WebPanel;
    Frame6 = buildPrintPanel();
    thumbGrid_ = new ThumbGridPanel(*Data1);

    // The panels lie on top of each other in one area; a view picks which show.
    auto *area = new QGridLayout;
    area->setContentsMargins(0, 0, 0, 0);
    for (QWidget *panel : {static_cast<QWidget *>(DBGrid1), Frame1, Frame4, Frame6,
                           static_cast<QWidget *>(thumbGrid_)}) {
        area->addWidget(panel, 0, 0);
        panel->setAutoFillBackground(true);
    }

    Label8 = label(QStringLiteral("Label8"), QStringLiteral("0"));
    labellinked = label(QStringLiteral("labellinked"), QString());
    Label11 = label(QStringLiteral("Label11"), QString());
    StatusBar1 = named(new QStatusBar, QStringLiteral("StatusBar1"));
    StatusBar1->addWidget(Label11, 1);
    StatusBar1->addPermanentWidget(new QLabel(QStringLiteral("Records:")));
    StatusBar1->addPermanentWidget(Label8);
    labellinked->hide(); // the count is shown through Label11

    Popup = named(new QMenu(QStringLiteral("&Popup"), this), QStringLiteral("Popup"));
    Delete = named(Popup->addAction(QStringLiteral("&Delete")), QStringLiteral("Delete"));
    popupgot =
        named(Popup->addAction(QStringLiteral("G&oto Detail View")), QStringLiteral("popupgot"));
    popupgoto = named(Popup->addAction(QStringLiteral("&Goto Edit Detail View")),
                      QStringLiteral("popupgoto"));
    OrderBy = named(Popup->addAction(QStringLiteral("&Order By")), QStringLiteral("OrderBy"));

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(TabStrip1);
    layout->addLayout(area, 1);
    setCentralWidget(central);
    setStatusBar(StatusBar1);
}

QWidget *Form1::buildDetailFields()
{
    static const char *const Captions[] = {"Airline:",
                                           "Country:",
                                           "Type:",
                                           "Registration:",
                                           "Construction Number:",
                                           "Location Taken:",
                                           "Info:",
                                           "Picture Location:",
                                           "Date Taken:"};
    for (int i = 0; i < 9; ++i)
        lblLabels[i] = label(indexed("lblLabels", i), str(Captions[i]));
    for (int k = 0; k < 10; ++k) {
        if (k != 6)
            txtFields[k] = named(new QLineEdit, indexed("txtFields", k));
    }
    txtInfo = named(new QPlainTextEdit, indexed("txtFields", 6));
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setTabChangesFocus(true);
    for (int k : {0, 1, 2, 3})
        txtFields[k]->setMaxLength(255);
    for (int k : {4, 5})
        txtFields[k]->setMaxLength(50);
    txtFields[8]->setMaximumWidth(
        txtFields[8]->fontMetrics().horizontalAdvance(QStringLiteral("xxxx")) + 12);
    txtFields[8]->setToolTip(QStringLiteral("x when the linked picture exists"));

    Browse = button(QStringLiteral("Browse"), QStringLiteral("&Browse......"));
    ClearL = button(QStringLiteral("ClearL"), QStringLiteral("Clear Location..."));
    Datecmd = button(QStringLiteral("Datecmd"), QStringLiteral("Calen&dar"));

    auto *fields = new QGridLayout;
    const std::pair<int, int> rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    for (const auto &[row, k] : rows) {
        fields->addWidget(lblLabels[k], row, 0);
        fields->addWidget(txtFields[k], row, 1, 1, 3);
        lblLabels[k]->setBuddy(txtFields[k]);
    }
    fields->addWidget(lblLabels[6], 6, 0, Qt::AlignTop);
    fields->addWidget(txtInfo, 6, 1, 1, 3);
    lblLabels[6]->setBuddy(txtInfo);
    fields->addWidget(lblLabels[7], 7, 0);
    fields->addWidget(txtFields[7], 7, 1, 1, 2);
    fields->addWidget(txtFields[8], 7, 3);
    lblLabels[7]->setBuddy(txtFields[7]);
    auto *linkButtons = new QHBoxLayout;
    linkButtons->addWidget(Browse);
    linkButtons->addWidget(ClearL);
    linkButtons->addStretch();
    fields->addLayout(linkButtons, 8, 1, 1, 3);
    fields->addWidget(lblLabels[8], 9, 0);
    fields->addWidget(txtFields[9], 9, 1);
    fields->addWidget(Datecmd, 9, 2);
    lblLabels[8]->setBuddy(txtFields[9]);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(6, 1);

    Labelout = label(QStringLiteral("Labelout"), QString());
    RecordLabel = label(QStringLiteral("RecordLabel"), QString());
    RecordLabel->hide(); // holds n for the position text
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("&Next"));
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Previous"));
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("&Last Record"));
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("&First Record"));
    GotoCMD = button(QStringLiteral("GotoCMD"), QStringLiteral("&Goto Record"));
    auto *navigation = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(Command4), static_cast<QWidget *>(Command2),
                       static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command3)})
        navigation->addWidget(w);
    navigation->addSpacing(12);
    navigation->addWidget(Labelout, 1);
    navigation->addWidget(RecordLabel);
    navigation->addWidget(GotoCMD);

    Frame2 = named(new QGroupBox(QStringLiteral("Edit Controls")), QStringLiteral("Frame2"));
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("&New"));
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("&Update"));
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("&Delete"));
    CMDCopyAll = button(QStringLiteral("CMDCopyAll"), QStringLiteral("&Copy All"));
    CMDCopySel = button(QStringLiteral("CMDCopySel"), QStringLiteral("Cop&y Select"));
    auto *edit = new QHBoxLayout(Frame2);
    for (QPushButton *b : {Command5, Command6, Command7, CMDCopyAll, CMDCopySel})
        edit->addWidget(b);

    static const char *const SlideCaptions[] = {
        "Slide Box Number:", "Slide Tray Number:", "Position Slide in Tray:", "Quality:"};
    SlideInfo = named(new QGroupBox(QStringLiteral("Slide Info")), QStringLiteral("SlideInfo"));
    auto *slide = new QGridLayout(SlideInfo);
    for (int i = 0; i < 4; ++i) {
        Text1[i] = named(new QLineEdit, indexed("Text1", i));
        QLabel *caption = label(indexed("slideLabel", i), str(SlideCaptions[i]));
        caption->setBuddy(Text1[i]);
        slide->addWidget(caption, i / 2, (i % 2) * 2);
        slide->addWidget(Text1[i], i / 2, (i % 2) * 2 + 1);
    }

    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(fields, 1);
    column->addLayout(navigation);
    column->addWidget(Frame2);
    column->addWidget(SlideInfo);
    return panel;
}

QWidget *Form1::buildSidePanel()
{
    imgPicture = label(QStringLiteral("imgPicture"), QString());
    imgPicture->setMinimumSize(320, 240);
    imgPicture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setFrameShape(QFrame::StyledPanel);
    imgPicture->setAccessibleName(QStringLiteral("Picture of the entry"));
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Double Click for Larger IMAGE"));
    Label3->setAlignment(Qt::AlignCenter);

    SearchC = button(QStringLiteral("SearchC"), QStringLiteral("Search...."));
    Command8 = button(QStringLiteral("Command8"), QStringLiteral("&Thumbnails"));
    Infocommand = button(QStringLiteral("Infocommand"), QStringLiteral("&Info"));
    Usebutton = button(QStringLiteral("Usebutton"), NotUseSlideInfo);

    orderPanel_ = new OrderPanel(*this);

    Command13 = button(QStringLiteral("Command13"), QStringLiteral("&Use Admin Tools"));
    Adminframe = named(new QGroupBox(QStringLiteral("Admin Tools")), QStringLiteral("Adminframe"));
    CMDTabel = button(QStringLiteral("CMDTabel"), NotUseThumbgrid);
    Command12 = button(QStringLiteral("Command12"), QStringLiteral("Verify &Picture Directory"));
    Command11 = button(QStringLiteral("Command11"), QStringLiteral("&Cleanup DataBase"));
    Command10 = button(QStringLiteral("Command10"), QStringLiteral("&Verify Broken JPG Links"));
    auto *admin = new QGridLayout(Adminframe);
    admin->addWidget(Command10, 0, 0);
    admin->addWidget(Command12, 0, 1);
    admin->addWidget(Command11, 1, 0);
    admin->addWidget(CMDTabel, 1, 1);
    Adminframe->hide();

    Frame3 = named(new QGroupBox, QStringLiteral("Frame3"));
    auto *hint = new QLabel(QStringLiteral("After you have performed a search on the database you "
                                           "can click on the \"Refresh Database\" Tabstrip "
                                           "to reload the database with al excisting records."));
    hint->setWordWrap(true);
    (new QVBoxLayout(Frame3))->addWidget(hint);
    Frame3->hide();

    auto *buttons = new QGridLayout;
    buttons->addWidget(SearchC, 0, 0);
    buttons->addWidget(Command8, 0, 1);
    buttons->addWidget(Infocommand, 0, 2);
    buttons->addWidget(Usebutton, 1, 0);
    buttons->addWidget(orderPanel_->toggleButton(), 1, 1);
    buttons->addWidget(Command13, 1, 2);

    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(imgPicture, 1);
    column->addWidget(Label3);
    column->addLayout(buttons);
    column->addWidget(orderPanel_);
    column->addWidget(Adminframe);
    column->addWidget(Frame3);
    return panel;
}

QWidget *Form1::buildStatsPanel()
{
    Frame8 = named(new QWidget, QStringLiteral("Frame8"));
    Frame9 = named(new QGroupBox(QStringLiteral("Amounts")), QStringLiteral("Frame9"));
    auto *amounts = new QVBoxLayout(Frame9);
    for (int i = 0; i < 4; ++i) {
        statsLabels[i] =
            label(QStringLiteral("Label%1").arg(13 + i), QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxx"));
        amounts->addWidget(statsLabels[i]);
    }
    MSChart1 = named(new QFrame, QStringLiteral("MSChart1"));
    MSChart1->setMinimumSize(360, 260);
    static_cast<QFrame *>(MSChart1)->setFrameShape(QFrame::StyledPanel);
    WhichCMD = button(QStringLiteral("WhichCMD"), QStringLiteral("3D BAR"));
    ChartCMD = button(QStringLiteral("ChartCMD"), QStringLiteral("&Show Graph"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ChartCMD);
    buttons->addWidget(WhichCMD);
    buttons->addStretch();
    auto *layout = new QGridLayout(Frame8);
    layout->addLayout(buttons, 0, 0, 1, 2);
    layout->addWidget(MSChart1, 1, 0);
    layout->addWidget(Frame9, 1, 1, Qt::AlignTop);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    return Frame8;
}

QWidget *Form1::buildDetailPanel()
{
    auto *content = new QWidget;
    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->addWidget(buildDetailFields(), 3);
    columns->addWidget(buildSidePanel(), 2);

    // The statistics panel lies over the detail fields when it shows.
    auto *panel = named(new QWidget, QStringLiteral("Frame1"));
    auto *stack = new QGridLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(content, 0, 0);
    stack->addWidget(buildStatsPanel(), 0, 0);
    Frame8->setAutoFillBackground(true);
    Frame8->raise();
    return panel;
}

QWidget *Form1::buildPrintPanel()
{
    auto *panel = named(new QWidget, QStringLiteral("Frame6"));
    Frame7 = named(new QGroupBox(QStringLiteral("Print Options")), QStringLiteral("Frame7"));
    static const char *const Options[][2] = {
        {"Option1(0)", "Airline, Country, Type, Registration (Portrait Format,  Font size 10)"},
        {"Option1(1)",
         "Airline, Country, Type, Registration, Further Info (Landscape Format, Font size 10)"},
        {"Option2(0)",
         "Airline, Country, Type, Registration, Location Taken (Landscape Format, Font size 10)"},
        {"Option2(1)", "Airline, Country, Type, Registration, Location Taken, Further Info "
                       "(Landscape Format, Font size 8)"},
        {"Option3(0)", "Airline, Country, Type, Registration, Construction Number, Location Taken "
                       "(Landscape Format, Font size 10)"},
        {"Option3(1)", "Airline, Country, Type, Registration, Construction Number, Location Taken, "
                       "Remarks (Landscape Format, Font size 8)"},
        {"Option4", "Detail Print (All fields, Portrait Format)"},
        {"Option5", "Airline, Country, Type, Registration, Location Taken, Remarks (Portrait "
                    "Format, Font size 6)"},
    };
    auto *options = new QVBoxLayout(Frame7);
    options->addWidget(
        new QLabel(QStringLiteral("Please select the print outlay by clicking an option below.")));
    for (int i = 0; i < 8; ++i) {
        printOptions[i] = named(new QRadioButton(str(Options[i][1])), str(Options[i][0]));
        options->addWidget(printOptions[i]);
    }
    Command9 = button(QStringLiteral("Command9"), QStringLiteral("Print / P&review"));
    options->addWidget(Command9, 0, Qt::AlignLeft);

    FilterFrame =
        named(new QGroupBox(QStringLiteral("Filter Definitions")), QStringLiteral("FilterFrame"));
    Combofields = named(new QComboBox, QStringLiteral("Combofields"));
    ui::makeEditableVerbatim(Combofields);
    Combofields->setEditText(QStringLiteral("Select Field"));
    FilterText = named(new QLineEdit, QStringLiteral("FilterText"));
    Setfilter = button(QStringLiteral("Setfilter"), QStringLiteral("&Set Filter"));
    ResetFilter = button(QStringLiteral("ResetFilter"), QStringLiteral("&Reset Filter"));
    Labelfilter = label(QStringLiteral("Labelfilter"), QString());
    Labelfilter->hide();
    CapsLock = label(QStringLiteral("CapsLock"),
                     QStringLiteral("!!!! Filter definitions are CAPS sensitive !!!!"));
    auto *filter = new QGridLayout(FilterFrame);
    filter->addWidget(Combofields, 0, 0);
    filter->addWidget(FilterText, 0, 1);
    filter->addWidget(Setfilter, 0, 2);
    filter->addWidget(ResetFilter, 0, 3);
    filter->addWidget(Labelfilter, 1, 0, 1, 4);
    filter->addWidget(CapsLock, 2, 0, 1, 4);
    filter->setColumnStretch(1, 1);

    Timer1 = named(new QTimer(panel), QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(Frame7);
    layout->addWidget(FilterFrame);
    layout->addStretch();
    return panel;
}

void Form1::buildTabs()
{
    for (const TabDefinition &tab : Tabs) {
        const int index = TabStrip1->addTab(str(tab.caption));
        TabStrip1->setTabData(index, str(tab.key));
        TabStrip1->setTabToolTip(index, str(tab.toolTip));
    }
}

void Form1::bindDetailBoxes()
{
    // PicLoc is bound last so that its change handling sets the Pic mark after the stored
    // mark has been shown.
    static const char *const Columns[] = {"Airline",      "Country",  "Type", "Registration",
                                          "Construction", "Location", "Info", "PicLoc",
                                          "Pic",          "DateM"};
    for (int k : {0, 1, 2, 3, 4, 5, 8, 9})
        Data1->bind(txtFields[k], str(Columns[k]));
    Data1->bind(txtInfo, QStringLiteral("Info"));
    Data1->bind(txtFields[7], QStringLiteral("PicLoc"));
    static const char *const SlideColumns[] = {"SlideBox", "SlideTray", "SlidePos", "Quality"};
    for (int i = 0; i < 4; ++i)
        Data1->bind(Text1[i], str(SlideColumns[i]));
}

void Form1::wireEvents()
{
    using shared::connectGuarded;
    connectGuarded(TabStrip1, &QTabBar::currentChanged, this, &Form1::TabStrip1_Click);
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == TabStrip1->currentIndex()) // the tab already chosen runs again
            shared::guarded(this, [this] { TabStrip1_Click(); });
    });
    connectGuarded(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connectGuarded(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connectGuarded(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connectGuarded(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connectGuarded(Usebutton, &QPushButton::clicked, this, &Form1::Usebutton_Click);
    connectGuarded(popupgot, &QAction::triggered, this, &Form1::popupgot_Click);
    connectGuarded(popupgoto, &QAction::triggered, this, &Form1::popupgoto_Click);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connectGuarded(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connectGuarded(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connectGuarded(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connectGuarded(Delete, &QAction::triggered, this, &Form1::Delete_Click);
    connectGuarded(Browse, &QPushButton::clicked, this, &Form1::Browse_Click);
    connectGuarded(ClearL, &QPushButton::clicked, this, &Form1::ClearL_Click);
    connectGuarded(Datecmd, &QPushButton::clicked, this, &Form1::Datecmd_Click);
    connectGuarded(CMDCopyAll, &QPushButton::clicked, this, &Form1::CMDCopyAll_Click);
    connectGuarded(CMDCopySel, &QPushButton::clicked, this, &Form1::CMDCopySel_Click);
    connectGuarded(CMDTabel, &QPushButton::clicked, this, &Form1::CMDTabel_Click);
    connectGuarded(SearchC, &QPushButton::clicked, this, &Form1::searchc_Click);
    connectGuarded(OrderBy, &QAction::triggered, this, &Form1::OrderBy_Click);
    connectGuarded(GotoCMD, &QPushButton::clicked, this, &Form1::GotoCMD_Click);
    pictures_->openOnDoubleClick(imgPicture);
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this,
                   [this] { pictures_->openEntryPicture(); });
    connectGuarded(Command8, &QPushButton::clicked, this, [this] {
        Data1->storePendingEdits(); // a failed write-back is reported and the browser waits
        pictures_->showThumbnails();
    });
    connectGuarded(Infocommand, &QPushButton::clicked, this, [this] { pictures_->showInfo(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        shared::guarded(this, [&] { DBGrid1_MouseDown(position); });
    });
    for (int k = 0; k < 10; ++k) {
        if (k != 6)
            connect(txtFields[k], &QLineEdit::textChanged, this,
                    [this, k] { txtFields_Change(k); });
    }
    connect(txtInfo, &QPlainTextEdit::textChanged, this, [this] { txtFields_Change(6); });
    connect(Data1, &db::DataControl::moveFailed, this,
            [this](int number, const QString &description) {
                shared::reportWriteBackFailure(this, number, description);
            });
    connect(previewPicture_, &ui::LatestPicture::ready, this, [this](const QImage &picture) {
        QPixmap pixmap = QPixmap::fromImage(picture);
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        imgPicture->setPixmap(pixmap);
    });
    connect(Data1, &db::DataControl::recordsetReplaced, this, [this] {
        // The grid shows the columns up to Pic; the date and the quality live in the detail view.
        for (int column = 0; column < DBGrid1->model()->columnCount(); ++column) {
            const QString name = DBGrid1->model()->headerData(column, Qt::Horizontal).toString();
            DBGrid1->setColumnHidden(column, name == QLatin1String("DateM") ||
                                                 name == QLatin1String("Quality"));
        }
    });
}

// ---------------------------------------------------------------- loading

bool Form1::Form_Load()
{
    Usebutton->setText(NotUseSlideInfo);
    SlideInfo->show();
    CMDTabel->setText(NotUseThumbgrid);
    applySlideSettings();
    BlinkCount = 1;
    globals().SearchFromMainWindow = false;
    Data1->setDatabaseName(shared::ProgramDirectory::dataFilePath(CatalogueFileName));
    {
        ui::Hourglass hourglass;
        try {
            walkWithSplash();
        } catch (const db::DbError &error) {
            hourglass.restore();
            shared::reportStoreError(this, error);
            return false;
        }
        for (const char *field :
             {"Airline", "Country", "Type", "Registration", "Location", "Linked Pictures"})
            Combofields->addItem(str(field));
        Combofields->setEditText(QStringLiteral("Select Field"));
        Datecmd->setEnabled(false);
        for (QWidget *panel : {Frame1, static_cast<QWidget *>(Frame2), Frame4, Frame6,
                               static_cast<QWidget *>(thumbGrid_)})
            panel->hide();
        Delete->setEnabled(false);
        popupgot->setEnabled(true);
        popupgoto->setEnabled(false);
        Browse->setEnabled(false);
        ClearL->setEnabled(false);
    }
    if (!shared::guarded(this, [this] { countAtLoad(); }))
        return false;
    if (!globals().StartupNotice.isEmpty())
        StatusBar1->showMessage(globals().StartupNotice);
    return true;
}

// Walks the table once behind the splash window, as the catalogue has always opened. The
// walk (and building the indexes, seconds on a large catalogue) runs on a worker with its
// own connection; the splash stays painted and reports progress.
void Form1::walkWithSplash()
{
    frmSplash splash;
    splash.show();
    splash.ProgressBar1->setRange(0, 100);
    QPointer<frmSplash> shown(&splash);
    const auto report = [shown](int percent) {
        QMetaObject::invokeMethod(shown, [shown, percent] {
            if (!shown)
                return;
            shown->Label2->show();
            shown->ProgressBar1->show();
            shown->ProgressBar1->setValue(percent);
        });
    };
    QFutureWatcher<std::optional<db::DbError>> walk;
    QEventLoop waiting;
    connect(&walk, &QFutureWatcherBase::finished, &waiting, &QEventLoop::quit);
    walk.setFuture(QtConcurrent::run(walkCatalogue, Data1->databaseName(), report));
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    splash.close();
    if (const auto failure = walk.result())
        throw *failure;
}

void Form1::countAtLoad()
{
    Data1->refresh();
    if (recordCount() > 0) {
        RefreshTitle();
        countLinkedPictures();
        Data1->setRecordSource(AllRecordsSource);
        Data1->refresh();
    }
    // Widths from the first rows only: measuring a large catalogue would stall the start.
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(60);
    DBGrid1->resizeColumnsToContents();
    showPreview(txtFields[7]->text());
}

void Form1::countLinkedPictures()
{
    Data1->setRecordSource(LinkedPicturesSource);
    Data1->refresh();
    if (recordCount() == 0)
        return;
    db::Recordset *rs = Data1->recordset();
    rs->moveLast();
    rs->moveFirst();
    labellinked->setText(QString::number(rs->recordCount()));
    Label11->setText(LinkedOnLoad + labellinked->text());
}

// ---------------------------------------------------------------- counters

qint64 Form1::recordCount() const
{
    const db::Recordset *rs = Data1->recordset();
    return rs ? rs->recordCount() : 0;
}

// The title always follows Label8; a catalogue that cannot be written says so there.
void Form1::showTitle()
{
    const auto database = Data1->database();
    const bool readOnly = database && database->isOpen() && database->isReadOnly();
    setWindowTitle(TitlePrefix + Label8->text() + (readOnly ? ReadOnlyMark : QString()));
}

bool Form1::RefreshTitle()
{
    const qint64 count = recordCount();
    if (count == 0) {
        Label8->setText(QStringLiteral("0"));
        showTitle();
        return false;
    }
    Data1->recordset()->moveLast();
    Data1->recordset()->moveFirst();
    Label8->setText(QString::number(count));
    showTitle();
    return true;
}

void Form1::RefreshPosition()
{
    RecordLabel->setText(QString::number(recordCount()));
    globals().CurrentRecordNo = 1;
    showPositionText();
}

void Form1::RefreshCounters()
{
    if (RefreshTitle())
        RefreshPosition();
}

void Form1::showPositionText()
{
    Labelout->setText(QStringLiteral("Record ") + QString::number(globals().CurrentRecordNo) +
                      QStringLiteral(" of ") + RecordLabel->text());
}

void Form1::SetDetailEditing(bool enabled)
{
    for (int k = 0; k < 10; ++k) {
        if (k != 6)
            txtFields[k]->setEnabled(enabled);
    }
    txtInfo->setEnabled(enabled);
    txtFields[7]->setEnabled(false); // the picture path is set through Browse and Clear only
    for (QWidget *w : {Command1, Command2, Command3, Command4, Command6, Datecmd, Browse})
        w->setEnabled(enabled);
}

void Form1::SetNavigationEnabled(bool enabled)
{
    for (QWidget *w : {Command1, Command2, Command3, Command4, Command6})
        w->setEnabled(enabled);
}

// ---------------------------------------------------------------- views

int Form1::tabIndex(const QString &key) const
{
    for (int i = 0; i < TabStrip1->count(); ++i) {
        if (TabStrip1->tabData(i).toString() == key)
            return i;
    }
    return -1;
}

void Form1::selectTab(const QString &key)
{
    const int index = tabIndex(key);
    if (index < 0)
        return;
    if (index == TabStrip1->currentIndex())
        TabStrip1_Click();
    else
        TabStrip1->setCurrentIndex(index);
}

void Form1::TabStrip1_Click()
{
    const int index = TabStrip1->currentIndex();
    if (index >= 0)
        runView(TabStrip1->tabText(index));
}

void Form1::runView(const QString &caption)
{
    for (const ViewPanels &view : ViewTable) {
        if (caption != str(view.caption))
            continue;
        QWidget *const panels[] = {DBGrid1, Frame1, Frame2, Frame3,  Frame4,
                                   Frame6,  Frame8, Frame9, GotoCMD, thumbGrid_};
        const bool enableOnly[] = {false, false, false, false, false,
                                   false, false, false, true,  false};
        for (int i = 0; i < 10; ++i) {
            const char state = view.states[i];
            if (state == '-')
                continue;
            if (enableOnly[i])
                panels[i]->setEnabled(state == 'T');
            else
                panels[i]->setVisible(state == 'T');
        }
    }
    if (caption == QLatin1String("Main View"))
        showMainView(false);
    else if (caption == QLatin1String("Edit Main View"))
        showMainView(true);
    else if (caption == QLatin1String("Detail View"))
        showDetailView();
    else if (caption == QLatin1String("Edit Detail View"))
        showEditDetailView();
    else if (caption == QLatin1String("Search View"))
        showSearchView();
    else if (caption == QLatin1String("ThumbGrid"))
        showThumbGridView();
    else if (caption == QLatin1String("Refresh Database"))
        showRefreshDatabase();
    else if (caption == QLatin1String("Print Screen"))
        showPrintScreen();
    else if (caption == QLatin1String("Stats")) {
        MSChart1->hide();
        WhichCMD->hide();
    } else if (caption == QLatin1String("Help"))
        showHelp();
    else if (caption == QLatin1String("Exit Program"))
        close();
}

void Form1::showMainView(bool editing)
{
    Data1->refresh();
    Delete->setEnabled(editing);
    popupgot->setEnabled(!editing);
    popupgoto->setEnabled(editing);
    Datecmd->setEnabled(false);
    RefreshTitle();
}

// Both detail views: the source runs again unless the entry chosen in the grid is to stay,
// in which case the title and the total stay as well.
qint64 Form1::enterDetailView()
{
    const bool keep = KeepPosition == 1;
    if (!keep)
        Data1->refresh();
    const qint64 count = recordCount();
    if (!(keep && count != 0))
        RefreshTitle();
    return count;
}

void Form1::finishDetailView(qint64 count)
{
    KeepPosition = 0;
    if (count != 0)
        RefreshPosition();
}

void Form1::setSlideBoxesEnabled(bool enabled)
{
    for (QLineEdit *box : Text1)
        box->setEnabled(enabled);
}

void Form1::showDetailView()
{
    const qint64 count = enterDetailView();
    Datecmd->setEnabled(false);
    SetDetailEditing(false);
    setSlideBoxesEnabled(false);
    Browse->setEnabled(false);
    ClearL->setEnabled(false);
    SetNavigationEnabled(count > 0);
    finishDetailView(count);
}

void Form1::showEditDetailView()
{
    const qint64 count = enterDetailView();
    Browse->setEnabled(true);
    ClearL->setEnabled(true);
    SetDetailEditing(count > 0);
    setSlideBoxesEnabled(count > 0);
    Frame3->hide();
    finishDetailView(count);
}

void Form1::showSearchView()
{
    Delete->setEnabled(false);
    popupgot->setEnabled(false);
    popupgoto->setEnabled(true);
    const Search *search = openSearch(this);
    if (!search->within->isChecked()) {
        Data1->setRecordSource(AllRecordsSource);
        Data1->refresh();
    }
    RefreshTitle();
}

void Form1::showRefreshDatabase()
{
    Data1->refresh();
    Label11->clear();
    countLinkedPictures();
    Data1->setRecordSource(AllRecordsSource);
    Data1->refresh();
    RefreshCounters();
}

void Form1::showPrintScreen()
{
    BlinkCount = 1;
    Timer1->start();
}

void Form1::showHelp()
{
    const QString helpFile =
        shared::ProgramDirectory::resourceFilePath(QStringLiteral("Skyfolio.hlp"));
    if (!shared::fileExists(helpFile)) {
        shared::showMessage(this, QStringLiteral("Help FILE not found, please reinstall"),
                            QStringLiteral("Skyfolio Helpfile"), ui::MessageIcon::Critical);
        return;
    }
    ui::startHelpViewer(shared::ProgramDirectory::programFilePath(QStringLiteral("skyfolio-help")),
                        helpFile);
}

// ---------------------------------------------------------------- navigation

// Next and Previous: i counts on from where it stood, and stays within 1 to n.
void Form1::stepRecord(bool forward)
{
    if (recordCount() == 0)
        return;
    db::Recordset *rs = Data1->recordset();
    // Already past an end (the thumbnail grid reads on beyond the last entry): the step
    // lands on that end instead of failing.
    if (forward && rs->eof())
        rs->moveLast();
    else if (!forward && rs->bof())
        rs->moveFirst();
    else
        forward ? rs->moveNext() : rs->movePrevious();
    const qint64 current = globals().CurrentRecordNo;
    if (current != (forward ? recordCount() : 1)) {
        globals().CurrentRecordNo = current + (forward ? 1 : -1);
        showPositionText();
    }
    if (forward && rs->eof())
        rs->moveLast();
    else if (!forward && rs->bof())
        rs->moveFirst();
}

void Form1::Command1_Click()
{
    stepRecord(true);
}

void Form1::Command2_Click()
{
    stepRecord(false);
}

void Form1::Command3_Click()
{
    if (recordCount() == 0)
        return;
    Data1->recordset()->moveLast();
    RecordLabel->setText(QString::number(recordCount()));
    globals().CurrentRecordNo = RecordLabel->text().toLongLong();
    showPositionText();
}

void Form1::Command4_Click()
{
    if (recordCount() == 0)
        return;
    Data1->recordset()->moveFirst();
    globals().CurrentRecordNo = 1;
    RecordLabel->setText(QString::number(recordCount()));
    showPositionText();
}

// ---------------------------------------------------------------- picture and Pic mark

QString Form1::fieldText(int k) const
{
    return k == 6 ? txtInfo->toPlainText() : txtFields[k]->text();
}

void Form1::setFieldText(int k, const QString &text)
{
    if (k == 6)
        txtInfo->setPlainText(text);
    else
        txtFields[k]->setText(text);
}

void Form1::txtFields_Change(int k)
{
    const QString path = txtFields[7]->text();
    if (!Data1->isUpdatable()) {
        // A file that cannot be written is shown as it is: no mark is corrected behind the
        // user's back, since no correction could ever be stored.
        if (k == 7)
            showPreview(isPictureLink(path) ? path : QString());
        return;
    }
    const bool exists = shared::fileExists(path);
    if (!exists)
        txtFields[8]->clear();
    if (k != 7)
        return;
    if (isPictureLink(path)) {
        showPreview(path);
        txtFields[8]->setText(exists ? QStringLiteral("x") : QString());
    } else {
        showPreview(QString());
        txtFields[7]->clear();
        txtFields[8]->clear();
    }
}

// Decoding runs on the thread pool and only the latest request is shown, so stepping
// through many entries, or an enormous picture, never holds up the window.
void Form1::showPreview(const QString &path)
{
    currentPreviewPath_ = path;
    previewShown_ = true;
    const QSize size =
        imgPicture->contentsRect().size() * devicePixelRatioF(); // sharp on dense screens
    previewPicture_->request(
        [path, size] { return entryPicture(path, size, Qt::KeepAspectRatio); });
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (previewShown_)
        showPreview(currentPreviewPath_);
}

// ---------------------------------------------------------------- slide panel and settings

void Form1::applySlideSettings()
{
    for (const SlideSetting &setting :
         readSlideSettings(shared::ProgramDirectory::dataFilePath(SlideSettingsFileName))) {
        if (setting.key == QLatin1String("Caption")) {
            Usebutton->setText(setting.value);
            SlideInfo->setVisible(setting.value == NotUseSlideInfo);
        } else if (setting.key == QLatin1String("Caption2")) {
            CMDTabel->setText(setting.value);
            applyThumbGridCaption();
        }
    }
}

void Form1::applyThumbGridCaption()
{
    setThumbGridTab(CMDTabel->text() == NotUseThumbgrid);
}

void Form1::setThumbGridTab(bool present)
{
    const bool full = TabStrip1->count() == FullTabCount;
    if (present && !full) {
        const QSignalBlocker quiet(TabStrip1); // adding a tab is not choosing a view
        const int index = TabStrip1->insertTab(ThumbGridTabIndex, QStringLiteral("ThumbGrid"));
        TabStrip1->setTabData(index, QStringLiteral("Tgrid"));
        TabStrip1->setTabToolTip(index, QStringLiteral("Grid with thumbnail preview"));
    } else if (!present && full) {
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->removeTab(tabIndex(QStringLiteral("Tgrid")));
    }
}

bool Form1::saveSlideSettings()
{
    const QString path = shared::ProgramDirectory::dataFilePath(SlideSettingsFileName);
    if (catalogue::writeSlideSettings(path, Usebutton->text(), CMDTabel->text()))
        return true;
    shared::showMessage(
        this, QStringLiteral("The setting could not be saved: %1 cannot be written.").arg(path),
        shared::ProgramTitle, ui::MessageIcon::Exclamation);
    return false;
}

// A switch that cannot be remembered is put back, so what the user sees matches what the
// next start will read.
void Form1::Usebutton_Click()
{
    const QString before = Usebutton->text();
    const bool wasHidden = SlideInfo->isHidden();
    const bool show = before != NotUseSlideInfo;
    SlideInfo->setVisible(show);
    Usebutton->setText(show ? NotUseSlideInfo : UseSlideInfo);
    if (!saveSlideSettings()) {
        Usebutton->setText(before);
        SlideInfo->setHidden(wasHidden);
    }
}

void Form1::CMDTabel_Click()
{
    const QString before = CMDTabel->text();
    CMDTabel->setText(before == UseThumbgrid ? NotUseThumbgrid : UseThumbgrid);
    applyThumbGridCaption();
    if (!saveSlideSettings()) {
        CMDTabel->setText(before);
        applyThumbGridCaption();
    }
}

// ---------------------------------------------------------------- pop-up menu and timer

// The entry under the pointer becomes current first, so the menu acts on the clicked entry.
void Form1::DBGrid1_MouseDown(const QPoint &position)
{
    const QModelIndex clicked = DBGrid1->indexAt(position);
    if (clicked.isValid()) {
        DBGrid1->setCurrentIndex(clicked);
        Data1->moveToRow(clicked.row()); // also when the highlight already stood there
    }
    Popup->popup(DBGrid1->viewport()->mapToGlobal(position));
}

void Form1::goToDetailView(const QString &key)
{
    KeepPosition = 1;
    selectTab(key);
    db::Recordset *rs = Data1->recordset();
    if (!rs || !rs->hasCurrentRow())
        return;
    const std::pair<const char *, int> choices[] = {
        {"Airline", 0}, {"Type", 2}, {"Registration", 3}};
    for (const auto &[column, k] : choices) {
        const QVariant value = rs->value(str(column));
        if (value.isValid()) {
            txtFields[k]->setText(value.toString());
            return;
        }
    }
}

void Form1::popupgot_Click()
{
    goToDetailView(QStringLiteral("Detail"));
}

void Form1::popupgoto_Click()
{
    goToDetailView(QStringLiteral("EditDetail"));
}

void Form1::Timer1_Timer()
{
    if (BlinkCount == 12) {
        Timer1->stop();
        CapsLock->show();
        return;
    }
    CapsLock->setVisible(!CapsLock->isVisible());
    ++BlinkCount;
}

// ---------------------------------------------------------------- new, update, delete, copy

void Form1::changeLabel8(int delta)
{
    Label8->setText(QString::number(Label8->text().toLongLong() + delta));
    showTitle();
}

// The total shown while a new entry is pending counts it already.
void Form1::showPendingTotal()
{
    const qint64 count = recordCount();
    if (count == 0)
        return;
    RecordLabel->setText(QString::number(count + 1));
    showPositionText();
}

void Form1::enableNewEntryEditing(bool withBrowse)
{
    for (QWidget *w : {Command6, Command1, Command2, Command3, Command4, Datecmd})
        w->setEnabled(true);
    Browse->setEnabled(withBrowse || Browse->isEnabled());
    for (int k : {0, 1, 2, 3, 4, 5, 9})
        txtFields[k]->setEnabled(true);
    txtInfo->setEnabled(true);
    setSlideBoxesEnabled(true);
}

void Form1::Command5_Click()
{
    Data1->recordset()->addNew();
    changeLabel8(+1);
    enableNewEntryEditing(true);
    showPendingTotal();
}

void Form1::Command6_Click()
{
    db::Recordset *rs = Data1->recordset();
    Data1->updateRecord();
    rs->setBookmark(rs->lastModified());
    if (recordCount() != 0)
        RefreshPosition();
}

// Asks first; after "Yes" removes the current entry and counts it off the title. False when
// nothing was removed. A deletion the store refuses is reported: the entry is still there,
// and the user must not believe otherwise.
bool Form1::deleteCurrentEntry()
{
    if (shared::MsgBoxR::ask(shared::DeleteEntryTexts, globals().Answer, this) !=
        QLatin1String("Yes"))
        return false;
    if (recordCount() == 0)
        return false;
    if (!shared::guarded(this, [this] { Data1->recordset()->remove(); }))
        return false;
    changeLabel8(-1);
    return true;
}

// After the deletion a store error ends the handler quietly; the steps already done stay
// done (the final move fails, for one, when the last entry went).
void Form1::Command7_Click()
{
    if (!deleteCurrentEntry())
        return;
    try {
        Data1->refresh();
        if (recordCount() != 0) {
            RecordLabel->setText(QString::number(recordCount()));
            showPositionText();
        } else {
            Labelout->clear();
            SetDetailEditing(false);
            setSlideBoxesEnabled(false);
        }
        db::Recordset *rs = Data1->recordset();
        rs->moveNext();
        if (rs->eof())
            rs->moveLast();
    } catch (const db::DbError &) {
    }
}

void Form1::Delete_Click()
{
    deleteCurrentEntry();
}

// copied: which of the eight copyable fields the new entry takes over.
void Form1::startNewEntry(const std::array<bool, 8> &copied)
{
    static constexpr int Fields[] = {0, 1, 2, 3, 4, 5, 9, 6};
    auto &buffer = globals().CopyBuffer;
    for (int i = 0; i < 8; ++i)
        buffer[i] = fieldText(Fields[i]);
    Data1->recordset()->addNew();
    for (int i = 0; i < 8; ++i) {
        if (copied[i])
            setFieldText(Fields[i], buffer[i]);
    }
    changeLabel8(+1);
    enableNewEntryEditing(false);
    showPendingTotal();
}

void Form1::CMDCopyAll_Click()
{
    std::array<bool, 8> all;
    all.fill(true);
    startNewEntry(all);
}

void Form1::CMDCopySel_Click()
{
    CopySelect dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        startNewEntry(dialog.ticked());
}

// ---------------------------------------------------------------- picture link and date

void Form1::Browse_Click()
{
    static const QString Filter = QStringLiteral(
        "Jpeg files (*.jpg;*.jpeg)|*.jpg;*.jpeg|Gif files (*.gif)|*.gif|Bitmap files (*.bmp)|*.bmp|"
        "All picture files (*.jpg;*.jpeg;*.gif;*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|");
    db::Recordset *rs = Data1->recordset();
    const bool adding = rs && rs->editMode() == db::Recordset::EditMode::AddNew;
    if (!rs || (!adding && !rs->hasCurrentRow())) {
        shared::showMessage(this, QStringLiteral("There is no entry to link a picture to."),
                            shared::ProgramTitle, ui::MessageIcon::Information);
        return;
    }
    const QString chosen = ui::FileDialogs::openFile(this, Filter);
    if (chosen.isEmpty())
        return; // cancelled: the link stays as it was
    const QString before = txtFields[7]->text();
    txtFields[7]->setText(QDir::toNativeSeparators(chosen));
    try {
        Data1->updateRecord();
        rs->setBookmark(rs->lastModified());
    } catch (const db::DbError &) {
        txtFields[7]->setText(before); // the box must not claim a link that was not stored
        throw;
    }
}

void Form1::ClearL_Click()
{
    if (!txtFields[7]->text().isEmpty())
        txtFields[7]->clear();
}

void Form1::Datecmd_Click()
{
    Dateform calendar(txtFields[9], nullptr, this);
    calendar.exec();
}

// ---------------------------------------------------------------- thumbnail grid

void Form1::showThumbGridView()
{
    ui::Hourglass hourglass;
    MSChart1->hide();
    WhichCMD->hide();
    thumbGrid_->showFirstPage();
}

// ---------------------------------------------------------------- search, order, go-to

bool Form1::applyRecordSource(const QString &source)
{
    // What was typed is stored first; if that fails the error goes to the caller's boundary
    // and the source stays as it is.
    Data1->storePendingEdits();
    const QString before = Data1->recordSource();
    try {
        Data1->setRecordSource(source);
        Data1->refresh();
        return true;
    } catch (const db::DbError &error) {
        shared::showMessage(
            this,
            QStringLiteral("The catalogue could not be searched or ordered this way:\n") +
                shared::errorText(error.number(), error.description()),
            shared::ProgramTitle, ui::MessageIcon::Exclamation);
    }
    try {
        Data1->setRecordSource(before);
        Data1->refresh();
    } catch (const db::DbError &) {
        Data1->setRecordSource(AllRecordsSource); // the whole catalogue is always a usable source
        Data1->refresh();
    }
    return false;
}

db::Recordset *Form1::currentRecordset() const
{
    return Data1->recordset();
}

QStringList Form1::catalogueColumns() const
{
    const auto database = Data1->database();
    return database ? database->fieldNames(QStringLiteral("spotlog")) : QStringList();
}

void Form1::selectView(View view)
{
    selectTab(str(Tabs[int(view)].key));
}

void Form1::allowPopupDelete()
{
    Delete->setEnabled(true);
}

QString Form1::currentPicturePath() const
{
    return txtFields[7]->text();
}

void Form1::showPictureViewer(const QString &caption, const QString &path)
{
    pictures_->showViewer(caption, path);
}

void Form1::activateCatalogue()
{
    raise();
    activateWindow();
}

void Form1::showSearch(bool ownedByMainWindow)
{
    openSearch(ownedByMainWindow ? this : nullptr);
}

Search *Form1::openSearch(QWidget *owner)
{
    if (!search_)
        search_ = new Search(*this, owner);
    search_->within->setEnabled(false);
    search_->show();
    search_->raise();
    search_->activateWindow();
    return search_;
}

// The window closing now must not be shown again: the next search gets a fresh one.
void Form1::closeSearch()
{
    if (Search *closing = search_.data()) {
        search_.clear();
        closing->close();
    }
}

void Form1::showQueryBuilder()
{
    if (!queryForm_)
        queryForm_ = new QueryForm(*this);
    queryForm_->show();
    queryForm_->raise();
}

void Form1::searchc_Click()
{
    globals().SearchFromMainWindow = true;
    openSearch(this);
    Frame3->hide();
    if (!applyRecordSource(AllRecordsSource))
        return;
    Frame4->hide();
    Frame6->hide();
    RefreshTitle();
}

bool Form1::performOrder(const QString &choice)
{
    const SortOrder *order = findSortOrder(choice); // letter case counts
    if (!order || !applyRecordSource(order->source()))
        return false;
    // The title and the record label follow what the grid now shows.
    RefreshCounters();
    return true;
}

void Form1::OrderBy_Click()
{
    if (!orderForm_)
        orderForm_ = new OrderByForm(*this, this);
    orderForm_->show();
    orderForm_->raise();
    orderForm_->activateWindow();
}

void Form1::GotoCMD_Click()
{
    if (!gotoForm_)
        gotoForm_ = new Gotoform(*this, this);
    gotoForm_->show();
    gotoForm_->raise();
    gotoForm_->activateWindow();
}

// ---------------------------------------------------------------- closing and errors

// What was typed into the current entry is stored before the window goes; if that fails
// the user decides whether to close anyway.
bool Form1::storePendingEdits()
{
    if (!Data1->hasPendingEdits())
        return true;
    try {
        Data1->updateRecord();
        return true;
    } catch (const db::DbError &error) {
        return shared::showMessage(
                   this,
                   QStringLiteral("The changes to the current entry could not be stored:\n") +
                       shared::errorText(error.number(), error.description()) +
                       QStringLiteral("\n\nClose anyway and lose them?"),
                   shared::ProgramTitle, ui::MessageIcon::Exclamation,
                   ui::MessageButtons::YesNo) == ui::MessageAnswer::Yes;
    }
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!storePendingEdits()) {
        event->ignore();
        return;
    }
    // Every other window of the program goes with this one, owned or not.
    for (QWidget *window :
         std::initializer_list<QWidget *>{queryForm_, search_, gotoForm_, orderForm_}) {
        if (window)
            window->close();
    }
    pictures_->closeAll();
    printPanel_->closePreviews();
    previewPicture_->cancel();
    Data1->closeDatabase();
    event->accept();
}

} // namespace catalogue
