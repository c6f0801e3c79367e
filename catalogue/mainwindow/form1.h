#pragma once

#include "catalogue/csvtransfer/csvtransfer.h"
#include "catalogue/search/searchwindows.h"
#include "catalogue/windows/catalogueview.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QStatusBar;

namespace ui {
class PanelStack;
}

namespace db {
class DataControl;
class DbError;
} // namespace db

namespace catalogue {

class AdminPanel;
class CatalogueSession;
class CatalogueGrid;
class frmAbout;
class Clock;
class Counters;
class DetailPanel;
class PictureWindows;
class PrintPanel;
class StatsPanel;
class ThumbGridPanel;
class UndoCommands;
class Views;

// The main window: it assembles the grid, the detail panel, the other views' panels and the
// tab strip, runs each view's steps, and is what the other windows know of it.
class SidecarCommands;

class Form1 : public QMainWindow, public CatalogueView
{
    Q_OBJECT

public:
    // clock waits out the splash's pause.
    explicit Form1(const Clock &clock, QWidget *parent = nullptr);
    ~Form1() override;

    // The loading steps and the initial counts; false when the catalogue could not be read.
    bool Form_Load();

    void refreshCounters() override;
    void clearPositionText() override;
    void selectView(View view) override;
    void stepView(int direction) override;
    void showSearch(bool ownedByMainWindow) override;
    void closeSearch() override;
    void showQueryBuilder() override;
    void allowPopupDelete() override;
    QString currentPicturePath() const override;
    void showPictureViewer(const QString &caption, const QString &path) override;
    void activateCatalogue() override;
    bool performOrder(const QString &choice) override;

    CatalogueSession &session() const { return *session_; }
    PictureWindows *pictureWindows() const { return pictures_; }
    PrintPanel *printPanel() const { return printPanel_; }
    StatsPanel *statsPanel() const { return statsPanel_; }
    AdminPanel *adminPanel() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    void wireEvents();

    void countAtLoad();
    void countLinkedPictures();
    void applySlideSettings();
    bool saveSlideSettings();
    void showThumbGridCaption(const QString &caption);
    void CMDTabel_Click();

    void runView(View view);
    void showMainView(bool editing);
    qint64 enterDetailView();
    void showDetailView();
    void showEditDetailView();
    void showSearchView();
    void showThumbGridView();
    void showRefreshDatabase();
    void showHelp();
    void goToDetailView(View view);

    void searchc_Click();
    bool storePendingEdits();
    void reportQueryFailure(const db::DbError &error);

    const Clock &clock_;
    db::DataControl *Data1; // the record source everything shown is bound to
    CatalogueSession *session_;
    Counters *counters_;
    Views *views_;
    ui::PanelStack *area_; // the panels of the shared area, of which only the front is reached
    CatalogueGrid *DBGrid1;
    DetailPanel *detail_;
    QWidget *Frame1; // the detail panel, with the statistics over it when they show
    QWidget *Frame4; // the web panel
    PrintPanel *printPanel_;
    StatsPanel *statsPanel_;
    ThumbGridPanel *thumbGrid_;
    QLabel *labellinked; // the linked pictures counted at load
    QLabel *Label11;     // says that count
    QStatusBar *StatusBar1;
    PictureWindows *pictures_;
    SearchWindows searchWindows_;
    CsvTransfer csv_;
    UndoCommands *undo_;
    SidecarCommands *sidecars_;
    QPointer<frmAbout> about_;
    // Set while the pop-up opens a detail view on the entry clicked in the grid.
    bool keepPosition_ = false;
    QString thumbGridCaption_; // as shown on the thumbgrid switch and kept in the settings file
    bool startupNoticeShown_ = false;
};

} // namespace catalogue
