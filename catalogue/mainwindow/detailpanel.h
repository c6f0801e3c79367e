#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class DataControl;
}

namespace ui {
class LatestPicture;
}

namespace catalogue {

class AddPicturesForm;
class AdminPanel;
class CatalogueSession;
class CatalogueView;
class Counters;
class OrderPanel;
class SeenBeforeLine;
class SlidePanel;

// One entry at a time: the bound boxes with the picture link and the date, the navigation,
// the edit buttons, the slide boxes, and beside them the picture preview with the buttons
// that lead to the other windows.
class DetailPanel : public QWidget
{
    Q_OBJECT

public:
    // saveSettings writes the settings file for the slide switch; false when it cannot.
    // records: the session's record source, to which the boxes are bound.
    DetailPanel(CatalogueSession &session, db::DataControl &records, Counters &counters,
                CatalogueView &view, std::function<bool()> saveSettings, QWidget *parent = nullptr);

    SlidePanel *slidePanel() const { return slidePanel_; }
    QGroupBox *editControls() const { return Frame2; }
    QGroupBox *searchHint() const { return Frame3; }
    QPushButton *gotoButton() const { return GotoCMD; }
    QPushButton *undoButton() const { return CMDUndo; }
    QPushButton *redoButton() const { return CMDRedo; }
    QLabel *picture() const { return imgPicture; }
    AdminPanel *adminPanel() const { return adminPanel_; }
    // The admin tools' switch of the thumbnail grid's tab.
    QPushButton *thumbGridButton() const;
    SeenBeforeLine *seenBefore() const { return seenBefore_; }

    // Detail box k as text; box 6 is the several-line Info box.
    QString fieldText(int k) const;
    void setFieldText(int k, const QString &text);
    QString picturePath() const;

    // The state after loading: nothing to edit yet.
    void showLoaded();
    // The detail view: read only, stepping while there are entries.
    void showForViewing(bool hasEntries);
    // The edit detail view: editing while there are entries.
    void showForEditing(bool hasEntries);
    void disableCalendar();
    void hideSearchHint();
    // A picture still being decoded is not shown any more.
    void cancelPreview();

    // Asks first; after "Yes" removes the current entry and counts it off. False when
    // nothing was removed.
    bool deleteCurrentEntry();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void CMDCopyAll_Click();
    void CMDCopySel_Click();
    void Browse_Click();
    void ClearL_Click();
    void Datecmd_Click();
    void AddPicturesCMD_Click();

signals:
    void searchRequested();
    void gotoRequested();
    void thumbnailsRequested();
    void infoRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLayout *buildFields();
    QLayout *buildNavigation();
    QWidget *buildSide(CatalogueView &view, CatalogueSession &session);
    void bindBoxes();
    void wire(const CatalogueSession &session);

    void SetDetailEditing(bool enabled);
    void SetNavigationEnabled(bool enabled);
    void stepRecord(bool forward);
    void txtFields_Change(int k);
    // The preview and the Pic mark follow the path box; a change of another box only takes
    // away the mark of a file that is gone.
    void applyPictureRule(bool pathChanged);
    QString storedPicMark() const;
    void showPreview(const QString &path);
    void startNewEntry(const std::array<bool, 8> &copied);
    void enableNewEntryEditing(bool withBrowse);
    void suggestCountry();

    void showWholeCatalogue();

    CatalogueSession &session_;
    CatalogueView &view_;
    db::DataControl &source_;
    Counters &counters_;
    std::array<QLineEdit *, 10> txtFields{}; // the entry's fields; [6] stays null: Info is txtInfo
    QPlainTextEdit *txtInfo;                 // remarks, several lines
    std::array<QLabel *, 9> lblLabels{};     // the fields' captions
    SeenBeforeLine *seenBefore_;             // under the registration: already in the catalogue?
    QPushButton *Browse;                     // links a picture file and stores the link
    QPushButton *ClearL;                     // clears the link
    QPushButton *Datecmd;                    // the calendar for the date taken
    QPushButton *Command1;                   // next entry
    QPushButton *Command2;                   // previous entry
    QPushButton *Command3;                   // last entry
    QPushButton *Command4;                   // first entry
    QPushButton *GotoCMD;                    // the go-to window
    QGroupBox *Frame2;                       // the edit buttons
    QPushButton *Command5;                   // new entry
    QPushButton *Command6;                   // stores the entry
    QPushButton *Command7;                   // deletes the entry
    QPushButton *CMDCopyAll;                 // new entry with all fields copied
    QPushButton *CMDCopySel;                 // new entry with the fields ticked copied
    QPushButton *AddPicturesCMD;             // new entries from a folder of pictures
    QPushButton *CMDUndo;                    // takes back the last change of an entry
    QPushButton *CMDRedo;                    // makes it again
    SlidePanel *slidePanel_;
    QLabel *imgPicture; // the linked picture, scaled; a double click shows it large
    QLabel *Label3;     // says so
    QPushButton *SearchC;
    QPushButton *Command8;    // the thumbnail browser
    QPushButton *Infocommand; // why pictures are stretched or shrunk
    OrderPanel *orderPanel_;
    AdminPanel *adminPanel_;
    QGroupBox *Frame3; // after a search: how to get the whole catalogue back
    ui::LatestPicture *previewPicture_;
    QString currentPreviewPath_;
    bool previewShown_ = false;
    QPointer<AddPicturesForm> addPictures_;
};

} // namespace catalogue
