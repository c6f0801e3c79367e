#pragma once

#include "catalogue/search/catalogueview.h"

#include <QMainWindow>
#include <QPointer>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QTableView;
class QTimer;

namespace db {
class DataControl;
class Recordset;
} // namespace db

namespace ui {
class LatestPicture;
}

namespace catalogue {

class AdminPanel;
class frmAbout;
class Gotoform;
class PrintPanel;
class OrderByForm;
class OrderPanel;
class ThumbGridPanel;
class PictureWindows;
class QueryForm;
class Search;
class StatsPanel;

// The main window: the bound grid, the detail panel with the picture, and the tab strip of
// views. Controls carry the names the rest of the program and the tests know them by.
class Form1 : public QMainWindow, public CatalogueView
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The loading steps and the initial counts; false when the catalogue could not be read.
    bool Form_Load();

    // Both halves: the title from the record count, then the position text from record 1.
    void RefreshCounters();
    void refreshCounters() override { RefreshCounters(); }
    // The title half alone; false when the record source is empty.
    bool RefreshTitle();
    void RefreshPosition();
    void showPositionText() override;
    void clearPositionText() override;

    void SetDetailEditing(bool enabled);
    void SetNavigationEnabled(bool enabled);
    void selectTab(const QString &key);
    void selectView(View view) override;
    int tabIndex(const QString &key) const;

    // Sets and runs a record source; when the store cannot run it the user is told and the
    // record source before it comes back. False in that case.
    bool applyRecordSource(const QString &source) override;
    db::Recordset *currentRecordset() const override;
    QStringList catalogueColumns() const override;

    // The search screen (one at a time), the query builder that replaces it, and closing both.
    void showSearch(bool ownedByMainWindow) override;
    void closeSearch() override;
    void showQueryBuilder() override;
    void allowPopupDelete() override;
    QString currentPicturePath() const override;
    void showPictureViewer(const QString &caption, const QString &path) override;
    void activateCatalogue() override;
    PictureWindows *pictureWindows() const { return pictures_; }

    // The seven orders, by the exact text of an order box; other texts change nothing.
    bool performOrder(const QString &choice) override;

    PrintPanel *printPanel() const { return printPanel_; }
    StatsPanel *statsPanel() const { return statsPanel_; }
    AdminPanel *adminPanel() const { return adminPanel_; }

    // Detail box k as text; box 6 is the several-line Info box.
    QString fieldText(int k) const;
    void setFieldText(int k, const QString &text);

    db::DataControl *Data1;
    QTabBar *TabStrip1;
    QTableView *DBGrid1;
    QWidget *Frame1;
    QWidget *Frame4;
    QWidget *Frame6;
    QLabel *Label8;
    QLabel *labellinked;
    QLabel *Label11;
    QStatusBar *StatusBar1;
    QMenu *Popup;
    QAction *Delete;
    QAction *popupgot;
    QAction *popupgoto;
    QAction *OrderBy;

    std::array<QLineEdit *, 10> txtFields{}; // [6] stays null: Info is txtInfo
    QPlainTextEdit *txtInfo;
    std::array<QLabel *, 9> lblLabels{};
    QLabel *imgPicture;
    QLabel *Label3;
    QLabel *Labelout;
    QLabel *RecordLabel;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;
    QPushButton *GotoCMD;
    QGroupBox *Frame2;
    QPushButton *Command5;
    QPushButton *Command6;
    QPushButton *Command7;
    QPushButton *CMDCopyAll;
    QPushButton *CMDCopySel;
    QPushButton *Browse;
    QPushButton *ClearL;
    QPushButton *Datecmd;
    QPushButton *SearchC;
    QPushButton *Command8;
    QPushButton *Infocommand;
    QPushButton *CMDTabel; // on the admin tools panel
    QPushButton *Usebutton;
    QGroupBox *SlideInfo;
    std::array<QLineEdit *, 4> Text1{};
    QGroupBox *Frame3;
    QWidget *Frame8;
    QGroupBox *Frame9;

    QGroupBox *Frame7;
    std::array<QRadioButton *, 8> printOptions{}; // Option1(0), Option1(1), ..., Option4, Option5
    QPushButton *Command9;
    QGroupBox *FilterFrame;
    QComboBox *Combofields;
    QLineEdit *FilterText;
    QPushButton *Setfilter;
    QPushButton *ResetFilter;
    QLabel *Labelfilter;
    QLabel *CapsLock;
    QTimer *Timer1;

    int KeepPosition = 0;
    int BlinkCount = 1;

public slots:
    void TabStrip1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Usebutton_Click();
    void popupgot_Click();
    void popupgoto_Click();
    void Timer1_Timer();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Delete_Click();
    void Browse_Click();
    void ClearL_Click();
    void Datecmd_Click();
    void CMDCopyAll_Click();
    void CMDCopySel_Click();
    void CMDTabel_Click();
    void searchc_Click();
    void OrderBy_Click();
    void GotoCMD_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWindow();
    QWidget *buildDetailPanel();
    QWidget *buildDetailFields();
    QWidget *buildSidePanel();
    QWidget *buildPrintPanel();
    void bindDetailBoxes();
    void buildTabs();
    void wireEvents();

    void walkWithSplash();
    void countAtLoad();
    void countLinkedPictures();
    void applySlideSettings();
    void applyThumbGridCaption();
    void writeSlideSettings();
    void setThumbGridTab(bool present);

    void runView(const QString &caption);
    void showMainView(bool editing);
    qint64 enterDetailView();
    void finishDetailView(qint64 count);
    void setSlideBoxesEnabled(bool enabled);
    void showDetailView();
    void showEditDetailView();
    void showSearchView();
    Search *openSearch(QWidget *owner);
    void showThumbGridView();
    void showRefreshDatabase();
    void showPrintScreen();
    void showHelp();
    void showAbout();

    void stepRecord(bool forward);
    void txtFields_Change(int k);
    void startNewEntry(const std::array<bool, 8> &copied);
    void enableNewEntryEditing(bool withBrowse);
    void showPendingTotal();
    void changeLabel8(int delta);
    bool deleteCurrentEntry();
    bool saveSlideSettings();
    void showPreview(const QString &path);
    void showTitle();
    void DBGrid1_MouseDown(const QPoint &position);
    void goToDetailView(const QString &key);
    bool storePendingEdits();
    qint64 recordCount() const;

    QPointer<Search> search_;
    QPointer<QueryForm> queryForm_;
    QPointer<Gotoform> gotoForm_;
    QPointer<OrderByForm> orderForm_;
    QPointer<frmAbout> about_;
    PictureWindows *pictures_;
    PrintPanel *printPanel_;
    StatsPanel *statsPanel_;
    AdminPanel *adminPanel_;
    ui::LatestPicture *previewPicture_;
    ThumbGridPanel *thumbGrid_;
    OrderPanel *orderPanel_;
    QString currentPreviewPath_;
    bool previewShown_ = false;
};

} // namespace catalogue
