#include "form1.h"

#include "catalogue/maintenance/adminpanel.h"
#include "catalogue/pictures/picturewindows.h"
#include "catalogue/pictures/sidecarcommands.h"
#include "catalogue/reports/frmabout.h"
#include "catalogue/reports/printpanel.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/sortorders.h"
#include "catalogue/search/search.h"
#include "catalogue/statistics/statspanel.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/entryhistory.h"
#include "catalogue/store/globals.h"
#include "cataloguegrid.h"
#include "counters.h"
#include "detailpanel.h"
#include "frmsplash.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/help/helplauncher.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/panelstack.h"
#include "platform/ui/screenfit.h"
#include "platform/ui/windowplaces.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"
#include "slidepanel.h"
#include "slidesettings.h"
#include "thumbgridpanel.h"
#include "undocommands.h"
#include "views.h"
#include "webpanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace catalogue {
namespace {
// These two captions double as the state of the thumbnail grid switch. The button names what a
// click would do, so "N&ot use Thumbgrid" means that the tab is on now. The texts are written to
// the settings file and compared whole, ampersand included, so changing one makes a stored setting
// stop matching.
const QString UseThumbgrid = QStringLiteral("Use &Thumbgrid");
const QString NotUseThumbgrid = QStringLiteral("N&ot use Thumbgrid");
const QString NotUseSlideInfo = QStringLiteral("Not &use Slide Info");
const QString LinkedOnLoad = QStringLiteral("Total pictures linked on Load:");
} // namespace

using shared::connectGuarded;
using ui::button;
using ui::label;
using ui::named;

Form1::Form1(const Clock &clock, QWidget *parent)
    : QMainWindow(parent), clock_(clock),
      Data1(named(new db::DataControl(this), QStringLiteral("Data1"))),
      session_(new CatalogueSession(
          *Data1, [this](const db::DbError &error) { reportQueryFailure(error); }, this)),
      counters_(new Counters(*session_, *this)), views_(new Views(this)),
      pictures_(new PictureWindows(*this, *session_, this)),
      searchWindows_(*this, *session_, *this), csv_(*session_, *this),
      undo_(new UndoCommands(*session_, *this, *this)),
      sidecars_(new SidecarCommands(*session_, *this))
{
    setObjectName(QStringLiteral("Form1"));
    connect(Data1, &db::DataControl::currentRowChanged, session_,
            &CatalogueSession::currentEntryChanged);
    // The record source's writes go into the history of entries.
    EntryHistory &history = session_->history();
    connect(Data1, &db::DataControl::rowAboutToBeWritten, &history,
            [this, &history](std::optional<db::Bookmark> key) {
                history.beforeWrite(*Data1->database(), key);
            });
    connect(Data1, &db::DataControl::rowWritten, &history,
            [this, &history](db::Bookmark key) { history.afterWrite(*Data1->database(), key); });
    ui::WindowPlaces::remember(this);
    buildWindow();
    wireEvents();
    resize(ui::firstSizeOnScreen(this, QSize(1200, 760)));
}

Form1::~Form1() = default;

// ---------------------------------------------------------------- assembly

void Form1::buildWindow()
{
    DBGrid1 = new CatalogueGrid(*session_, *Data1);
    detail_ = new DetailPanel(*session_, *Data1, *counters_, *this,
                              [this] { return saveSlideSettings(); });
    // The statistics panel lies over the detail fields when it shows.
    Frame1 = named(new QWidget, QStringLiteral("Frame1"));
    auto *stack = new QGridLayout(Frame1);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(detail_, 0, 0);
    statsPanel_ = new StatsPanel(*session_);
    stack->addWidget(statsPanel_, 0, 0);
    statsPanel_->setAutoFillBackground(true);
    statsPanel_->raise();
    new ui::PanelStack({detail_, statsPanel_}, this);
    Frame4 = new WebPanel;
    printPanel_ = new PrintPanel;
    thumbGrid_ = new ThumbGridPanel(*Data1);
    views_->setPanels({DBGrid1, Frame1, detail_->editControls(), detail_->searchHint(), Frame4,
                       printPanel_, statsPanel_, statsPanel_->Frame9, detail_->gotoButton(),
                       thumbGrid_});

    // The panels lie on top of each other in one area; a view picks which show.
    auto *area = new QGridLayout;
    area->setContentsMargins(0, 0, 0, 0);
    const QList<QWidget *> bottomToTop = {DBGrid1, Frame1, Frame4, printPanel_, thumbGrid_};
    for (QWidget *panel : bottomToTop) {
        area->addWidget(panel, 0, 0);
        panel->setAutoFillBackground(true);
    }
    area_ = new ui::PanelStack(bottomToTop, this);

    labellinked = label(QStringLiteral("labellinked"), QString());
    Label11 = label(QStringLiteral("Label11"), QString());
    StatusBar1 = named(new QStatusBar, QStringLiteral("StatusBar1"));
    StatusBar1->addWidget(Label11, 1);
    StatusBar1->addPermanentWidget(new QLabel(QStringLiteral("Records:")));
    StatusBar1->addPermanentWidget(counters_->total());
    // The count is shown through Label11; the label itself stays hidden, owned by the window.
    labellinked->setParent(this);
    labellinked->hide();

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(views_->tabs());
    layout->addLayout(area, 1);
    setCentralWidget(central);
    setStatusBar(StatusBar1);
}

void Form1::wireEvents()
{
    connectGuarded(views_, &Views::chosen, this, &Form1::runView);
    connectGuarded(detail_->thumbGridButton(), &QPushButton::clicked, this, &Form1::CMDTabel_Click);
    connectGuarded(detail_, &DetailPanel::searchRequested, this, &Form1::searchc_Click);
    connectGuarded(detail_, &DetailPanel::gotoRequested, this,
                   [this] { searchWindows_.showGoto(); });
    connectGuarded(detail_, &DetailPanel::thumbnailsRequested, this, [this] {
        Data1->storePendingEdits(); // a failed write-back is reported and the browser waits
        pictures_->showThumbnails();
    });
    connectGuarded(detail_, &DetailPanel::infoRequested, this, [this] { pictures_->showInfo(); });
    pictures_->openOnDoubleClick(detail_->picture());
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this,
                   [this] { pictures_->openEntryPicture(); });
    connectGuarded(DBGrid1->detailAction(), &QAction::triggered, this,
                   [this] { goToDetailView(View::Detail); });
    connectGuarded(DBGrid1->editDetailAction(), &QAction::triggered, this,
                   [this] { goToDetailView(View::EditDetail); });
    connectGuarded(DBGrid1->deleteAction(), &QAction::triggered, this,
                   [this] { detail_->deleteCurrentEntry(); });
    connectGuarded(DBGrid1->orderAction(), &QAction::triggered, this,
                   [this] { searchWindows_.showOrder(); });
    connectGuarded(DBGrid1->exportCsvAction(), &QAction::triggered, this,
                   [this] { csv_.exportShown(this); });
    connectGuarded(DBGrid1->importCsvAction(), &QAction::triggered, this,
                   [this] { csv_.importFile(this); });
    connectGuarded(DBGrid1->writeMetadataAction(), &QAction::triggered, this,
                   [this] { sidecars_->writePictureMetadata(); });
    DBGrid1->addHistoryActions(undo_->undoAction(), undo_->redoAction());
    for (auto [button, action] : {std::pair(detail_->undoButton(), undo_->undoAction()),
                                  std::pair(detail_->redoButton(), undo_->redoAction())}) {
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
        button->setToolTip(action->toolTip());
    }
    connect(Data1, &db::DataControl::moveFailed, this,
            [this](int number, const QString &description) {
                shared::reportWriteBackFailure(this, number, description);
            });
}

// ---------------------------------------------------------------- loading

bool Form1::Form_Load()
{
    detail_->slidePanel()->setCaption(NotUseSlideInfo);
    showThumbGridCaption(NotUseThumbgrid);
    applySlideSettings();
    globals().SearchFromMainWindow = false;
    Data1->setDatabaseName(shared::ProgramDirectory::dataFilePath(CatalogueFileName));
    std::optional<QString> unordered;
    {
        ui::Hourglass hourglass;
        try {
            // The counts after the splash open these three; they are read while it holds.
            const std::shared_ptr<db::Database> database = Data1->openDatabase();
            const std::vector<db::Select> counted = {Data1->recordSource(),
                                                     CatalogueQuery::linkedPictures().select(),
                                                     CatalogueQuery::allRecords().select()};
            unordered = frmSplash::walkCatalogue(Data1->databaseName(), clock_,
                                                 [&] { database->prepareRecordsets(counted); });
        } catch (const db::DbError &error) {
            hourglass.restore();
            shared::reportStoreError(this, error);
            return false;
        }
        printPanel_->fillFieldList();
        sidecars_->keepUpToDate();
        for (QWidget *panel : {Frame1, Frame4, static_cast<QWidget *>(printPanel_),
                               static_cast<QWidget *>(thumbGrid_)})
            panel->hide();
        DBGrid1->setPopupActions(false, true, false);
    }
    if (unordered)
        shared::showMessage(this,
                            QStringLiteral("The catalogue could not be put in order: %1\nIt is "
                                           "shown all the same; its orders and searches are "
                                           "slower until it can be.")
                                .arg(*unordered),
                            shared::ProgramTitle, ui::MessageIcon::Exclamation);
    return shared::guarded(this, [this] { countAtLoad(); });
}

void Form1::reportQueryFailure(const db::DbError &error)
{
    shared::showMessage(
        this,
        QStringLiteral("The catalogue could not be searched or ordered this way:\n") +
            shared::errorText(error.number(), error.description()),
        shared::ProgramTitle, ui::MessageIcon::Exclamation);
}

void Form1::countAtLoad()
{
    // An empty catalogue skips the title, the linked count and the second query, but showLoaded
    // still runs, so the detail panel reaches its starting state either way.
    Data1->refresh();
    if (counters_->recordCount() > 0) {
        counters_->RefreshTitle();
        countLinkedPictures();
        session_->show(CatalogueQuery::allRecords());
    }
    detail_->showLoaded();
}

void Form1::countLinkedPictures()
{
    // This replaces the records on show and does not put them back. Both callers follow it with
    // allRecords(); a new caller has to do the same, or the grid keeps showing linked pictures
    // alone.
    session_->show(CatalogueQuery::linkedPictures());
    // With no linked pictures the labels keep their text, which is why showRefreshDatabase clears
    // Label11 beforehand.
    if (counters_->recordCount() == 0)
        return;
    db::Recordset *rs = Data1->recordset();
    // The recordset goes to its last row and back before its count is read, and so ends on the
    // first row. With 12 linked pictures the status bar then reads "Total pictures linked on
    // Load:12".
    rs->moveLast();
    rs->moveFirst();
    const QString linked = QString::number(rs->recordCount());
    labellinked->setText(linked);
    Label11->setText(LinkedOnLoad + linked);
}

// ---------------------------------------------------------------- settings file

void Form1::applySlideSettings()
{
    // Keys other than these two are passed over, and if a key occurs twice the later value wins.
    for (const SlideSetting &setting :
         readSlideSettings(shared::ProgramDirectory::dataFilePath(SlideSettingsFileName))) {
        if (setting.key == QLatin1String("Caption")) {
            detail_->slidePanel()->setCaption(setting.value);
        } else if (setting.key == QLatin1String("Caption2")) {
            showThumbGridCaption(setting.value);
            // Any text other than the exact "N&ot use Thumbgrid" turns the tab off.
            views_->setThumbGridTab(setting.value == NotUseThumbgrid);
        }
    }
}

void Form1::showThumbGridCaption(const QString &caption)
{
    // The member, not the button's text, is what gets saved and compared. The tab itself is not
    // touched here, so a caller that changes the state must also call setThumbGridTab.
    thumbGridCaption_ = caption;
    detail_->thumbGridButton()->setText(caption);
}

bool Form1::saveSlideSettings()
{
    const QString path = shared::ProgramDirectory::dataFilePath(SlideSettingsFileName);
    // Both captions are written together, whichever switch was used. On failure the user is told
    // here, so a caller has only its own switch to put back.
    if (writeSlideSettings(path, detail_->slidePanel()->caption(), thumbGridCaption_))
        return true;
    shared::showMessage(
        this, QStringLiteral("The setting could not be saved: %1 cannot be written.").arg(path),
        shared::ProgramTitle, ui::MessageIcon::Exclamation);
    return false;
}

// A switch that cannot be remembered is put back, so what the user sees matches what the
// next start will read.
void Form1::CMDTabel_Click()
{
    const QString before = thumbGridCaption_;
    // The new caption must be in place before saving, because saveSlideSettings writes the member.
    // Starting from "Use &Thumbgrid", the caption becomes "N&ot use Thumbgrid" and the tab goes
    // on; if the file cannot be written, the old caption returns and the tab goes off again.
    showThumbGridCaption(before == UseThumbgrid ? NotUseThumbgrid : UseThumbgrid);
    views_->setThumbGridTab(thumbGridCaption_ == NotUseThumbgrid);
    if (!saveSlideSettings()) {
        showThumbGridCaption(before);
        views_->setThumbGridTab(before == NotUseThumbgrid);
    }
}

// ---------------------------------------------------------------- views

void Form1::runView(View view)
{
    if (about_) // any tab ends the about box
        about_->close();
    // The cases hold just the work a view needs beyond choosing its panels, which is why Print,
    // Stats and Web do little or nothing here.
    switch (view) {
    case View::Main:
        showMainView(false);
        break;
    case View::EditMain:
        showMainView(true);
        break;
    case View::Detail:
        showDetailView();
        break;
    case View::EditDetail:
        showEditDetailView();
        break;
    case View::Search:
        showSearchView();
        break;
    case View::ThumbGrid:
        showThumbGridView();
        break;
    case View::Refresh:
        showRefreshDatabase();
        break;
    case View::Print:
        printPanel_->startBlinking();
        break;
    case View::Stats:
        statsPanel_->hideChart();
        break;
    case View::About:
        about_ = new frmAbout(this);
        about_->show();
        break;
    case View::Help:
        showHelp();
        break;
    case View::Exit:
        // This goes through closeEvent, so the window stays open if the user refuses to lose
        // unsaved changes.
        close();
        break;
    case View::Web:
        break;
    }
    if (Views::changesPanels(view))
        area_->focusFront();
}

void Form1::showMainView(bool editing)
{
    Data1->refresh();
    // Viewing gives false, true, false and editing gives true, false, true, so each switch between
    // the two views resets all three settings.
    DBGrid1->setPopupActions(editing, !editing, editing);
    detail_->disableCalendar();
    counters_->RefreshTitle();
}

// Both detail views: the source runs again unless the entry chosen in the grid is to stay,
// in which case the title and the total stay as well.
qint64 Form1::enterDetailView()
{
    // Running the source again would lose the row clicked in the grid, so a kept position skips
    // it.
    if (!keepPosition_)
        Data1->refresh();
    const qint64 count = counters_->recordCount();
    // With a kept position and 5 records the title is left alone. With a kept position but no
    // records it is still redrawn, as there is no entry to stay on.
    if (!(keepPosition_ && count != 0))
        counters_->RefreshTitle();
    return count;
}

// The position text has followed the entry all along: the first after a refresh, else the
// one chosen in the grid.
void Form1::showDetailView()
{
    const qint64 count = enterDetailView();
    detail_->showForViewing(count > 0);
    keepPosition_ = false;
}

void Form1::showEditDetailView()
{
    const qint64 count = enterDetailView();
    detail_->showForEditing(count > 0);
    keepPosition_ = false;
}

void Form1::showSearchView()
{
    DBGrid1->setPopupActions(false, false, true);
    // The search window is opened first because its answer decides the query: when it searches
    // within results, the current records must stay, otherwise the whole catalogue is shown again.
    if (!searchWindows_.showSearch(true).searchesWithinResults()) {
        session_->show(CatalogueQuery::allRecords());
    }
    counters_->RefreshTitle();
}

void Form1::showThumbGridView()
{
    ui::Hourglass hourglass;
    statsPanel_->hideChart();
    thumbGrid_->showFirstPage();
}

void Form1::showRefreshDatabase()
{
    Data1->refresh();
    Label11->clear();
    countLinkedPictures();
    // Needed because countLinkedPictures has left its own query in place. The counters are redrawn
    // after it, so they count the whole catalogue and not the linked entries.
    session_->show(CatalogueQuery::allRecords());
    counters_->RefreshCounters();
}

void Form1::showHelp()
{
    const QString helpFile =
        shared::ProgramDirectory::resourceFilePath(QStringLiteral("Skyfolio.hlp"));
    // The file is checked before the viewer is started, so a missing help file ends in a message
    // here and no viewer opens.
    if (!shared::fileExists(helpFile)) {
        shared::showMessage(this, QStringLiteral("Help FILE not found, please reinstall"),
                            QStringLiteral("Skyfolio Helpfile"), ui::MessageIcon::Critical);
        return;
    }
    ui::startHelpViewer(shared::ProgramDirectory::programFilePath(QStringLiteral("skyfolio-help")),
                        helpFile, shared::ProgramDirectory::windowPlacesFilePath());
}

// The pop-up's detail views open on the entry clicked, its first known field shown.
void Form1::goToDetailView(View view)
{
    // Set before the view is selected, because enterDetailView reads the flag while the view is
    // being shown.
    keepPosition_ = true;
    selectView(view);
    db::Recordset *rs = Data1->recordset();
    if (!rs || !rs->hasCurrentRow())
        return;
    // Each column is paired with the number of its detail box, in order of preference. If Airline
    // gives no valid value but Type does, box 2 receives the type and Registration is not looked
    // at.
    const std::pair<const char *, int> choices[] = {
        {"Airline", 0}, {"Type", 2}, {"Registration", 3}};
    for (const auto &[column, k] : choices) {
        const QVariant value = rs->value(QString::fromUtf8(column));
        if (value.isValid()) {
            detail_->setFieldText(k, value.toString());
            return;
        }
    }
}

// ---------------------------------------------------------------- what other windows ask

void Form1::refreshCounters()
{
    counters_->RefreshCounters();
}

AdminPanel *Form1::adminPanel() const
{
    return detail_->adminPanel();
}

void Form1::clearPositionText()
{
    counters_->clearPosition();
}

void Form1::selectView(View view)
{
    views_->select(view);
}

void Form1::stepView(int direction)
{
    activateCatalogue();
    views_->stepView(direction);
}

void Form1::allowPopupDelete()
{
    DBGrid1->deleteAction()->setEnabled(true);
}

QString Form1::currentPicturePath() const
{
    return detail_->picturePath();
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

bool Form1::performOrder(const QString &choice)
{
    const SortOrder *order = findSortOrder(choice); // letter case counts
    // An unknown choice stops before any query is run. In that case, and when the query fails, the
    // result is false and the counters are not redrawn.
    if (!order || !session_->run(CatalogueQuery::ordered(*order)))
        return false;
    // The title and the record label follow what the grid now shows.
    counters_->RefreshCounters();
    return true;
}

// ---------------------------------------------------------------- search, order, go-to

void Form1::showSearch(bool ownedByMainWindow)
{
    searchWindows_.showSearch(ownedByMainWindow);
}

void Form1::closeSearch()
{
    searchWindows_.closeSearch();
}

void Form1::showQueryBuilder()
{
    searchWindows_.showQueryBuilder();
}

void Form1::searchc_Click()
{
    // Set before the search window opens, so the window can already find it; Form_Load starts it
    // off as false.
    globals().SearchFromMainWindow = true;
    searchWindows_.showSearch(true);
    detail_->hideSearchHint();
    // If the query fails, the web and print panels stay as they were and the title is not redrawn.
    // The search window is open by then in either case.
    if (!session_->run(CatalogueQuery::allRecords()))
        return;
    Frame4->hide();
    printPanel_->hide();
    counters_->RefreshTitle();
}

// ---------------------------------------------------------------- closing

// What was typed into the current entry is stored before the window goes; if that fails
// the user decides whether to close anyway.
bool Form1::storePendingEdits()
{
    // The result answers whether closing may go on, not whether anything was stored: it is true
    // with nothing pending, after a successful store, and when the user answers "Yes" to losing
    // the changes.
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

void Form1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Not before: a message hides the bar's own label only while that label is visible, and
    // shown earlier the two were drawn over each other.
    if (!startupNoticeShown_ && !globals().StartupNotice.isEmpty()) {
        startupNoticeShown_ = true;
        StatusBar1->showMessage(globals().StartupNotice);
    }
}

void Form1::closeEvent(QCloseEvent *event)
{
    // This comes before anything is closed, so a refusal leaves the other windows and the database
    // as they were.
    if (!storePendingEdits()) {
        event->ignore();
        return;
    }
    // Every other window of the program goes with this one, owned or not.
    searchWindows_.closeAll();
    if (about_)
        about_->close();
    detail_->adminPanel()->closeWindows();
    pictures_->closeAll();
    printPanel_->closePreviews();
    detail_->cancelPreview();
    // The database is closed after the windows and the preview have been dealt with, so they are
    // not left open over a closed catalogue.
    Data1->closeDatabase();
    event->accept();
}

} // namespace catalogue
