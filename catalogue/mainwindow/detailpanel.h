#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace db {
class DataControl;
}

namespace catalogue {

class AddPicturesForm;
class AdminPanel;
class CatalogueSession;
class CatalogueView;
class Counters;
class EntryFields;
class OrderPanel;
class PicturePreview;
class RecordNavigation;
class SlidePanel;

// One entry at a time: the boxes with the navigation, the edit buttons and the slide boxes
// under them, and beside them the picture preview with the buttons that lead to the other
// windows. Sets what each view lets the user do.
class DetailPanel : public QWidget
{
    Q_OBJECT

public:
    // saveSettings writes the settings file for the slide switch; false when it cannot.
    // records: the session's record source, to which the boxes are bound.
    DetailPanel(CatalogueSession &session, db::DataControl &records, Counters &counters,
                CatalogueView &view, std::function<bool()> saveSettings, QWidget *parent = nullptr);

    SlidePanel *slidePanel() const { return slidePanel_; }
    QGroupBox *editControls() const;
    QGroupBox *searchHint() const { return Frame3; }
    QPushButton *gotoButton() const;
    QPushButton *undoButton() const;
    QPushButton *redoButton() const;
    QLabel *picture() const;
    AdminPanel *adminPanel() const { return adminPanel_; }
    // The admin tools' switch of the thumbnail grid's tab.
    QPushButton *thumbGridButton() const;

    // Detail box k; box 6 is the several-line Info box.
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

    void AddPicturesCMD_Click();

signals:
    void searchRequested();
    void gotoRequested();
    void thumbnailsRequested();
    void infoRequested();

private:
    QWidget *buildSide(CatalogueView &view, CatalogueSession &session);
    void wire();

    void SetDetailEditing(bool enabled);
    void SetNavigationEnabled(bool enabled);
    // After New or Copy; fromScratch (New) also allows Browse.
    void enableNewEntryEditing(bool fromScratch);
    void showWholeCatalogue();

    CatalogueSession &session_;
    CatalogueView &view_;
    EntryFields *fields_;
    RecordNavigation *navigation_;
    SlidePanel *slidePanel_;
    PicturePreview *preview_;
    QPushButton *SearchC;
    QPushButton *Command8;    // the thumbnail browser
    QPushButton *Infocommand; // why pictures are stretched or shrunk
    OrderPanel *orderPanel_;
    AdminPanel *adminPanel_;
    QGroupBox *Frame3; // after a search: how to get the whole catalogue back
    QPointer<AddPicturesForm> addPictures_;
};

} // namespace catalogue
