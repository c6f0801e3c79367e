#pragma once

#include <QWidget>
#include <array>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class DataControl;
}

namespace catalogue {

class CatalogueSession;
class CatalogueView;
class Counters;
class SeenBeforeLine;

// The current entry's bound boxes with their captions and the calendar for the date, and
// the edit buttons: what New, Update, Delete and Copy do to the boxes.
class EntryFields : public QWidget
{
    Q_OBJECT

public:
    // records: the session's record source, to which the boxes are bound.
    EntryFields(CatalogueSession &session, db::DataControl &records, Counters &counters,
                CatalogueView &view, QWidget *parent = nullptr);

    // The edit buttons' frame, laid out apart from the boxes.
    QGroupBox *editControls() const { return Frame2; }
    QPushButton *undoButton() const { return CMDUndo; }
    QPushButton *redoButton() const { return CMDRedo; }
    QPushButton *addPicturesButton() const { return AddPicturesCMD; }
    QLineEdit *pathBox() const { return txtFields[7]; }
    QLineEdit *markBox() const { return txtFields[8]; }
    // Browse and Clear Location go under the path box, next in the tab order after the mark.
    void placeLinkButtons(QPushButton *browse, QPushButton *clear);

    // Box k; box 6 is the several-line Info box.
    void setFieldText(int k, const QString &text);

    // The boxes but the picture path (set through Browse and Clear only), Update and the
    // calendar.
    void setEditing(bool enabled);
    void setUpdateEnabled(bool enabled);
    void disableCalendar();

    // Asks first; after "Yes" removes the current entry and counts it off. False when
    // nothing was removed.
    bool deleteCurrentEntry();

    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void CMDCopyAll_Click();
    void CMDCopySel_Click();
    void Datecmd_Click();

signals:
    // A box changed other than by showing a row; pathBox: it was the picture path.
    void boxChanged(bool pathBox);
    // New or Copy made an entry to type; fromScratch: by New.
    void newEntryStarted(bool fromScratch);
    // The last entry was deleted: nothing is left to edit.
    void catalogueEmptied();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBoxes();
    void layOutBoxes();
    void buildEditControls();
    void bindBoxes();
    void wire(const CatalogueSession &session);

    void txtFields_Change(int k);
    QString fieldText(int k) const;
    void startNewEntry(const std::array<bool, 8> &copied);
    void enableNewEntryEditing(bool fromScratch);
    void suggestCountry();

    db::DataControl &source_;
    Counters &counters_;
    std::array<QLineEdit *, 10> txtFields{}; // the entry's fields; [6] stays null: Info is txtInfo
    QPlainTextEdit *txtInfo;                 // remarks, several lines
    std::array<QLabel *, 9> lblLabels{};     // the fields' captions
    SeenBeforeLine *seenBefore_;             // under the registration: already in the catalogue?
    QPushButton *Datecmd;                    // the calendar for the date taken
    QGridLayout *grid_;
    QGroupBox *Frame2;           // the edit buttons
    QPushButton *Command5;       // new entry
    QPushButton *Command6;       // stores the entry
    QPushButton *Command7;       // deletes the entry
    QPushButton *CMDCopyAll;     // new entry with all fields copied
    QPushButton *CMDCopySel;     // new entry with the fields ticked copied
    QPushButton *AddPicturesCMD; // new entries from a folder of pictures
    QPushButton *CMDUndo;        // takes back the last change of an entry
    QPushButton *CMDRedo;        // makes it again
};

} // namespace catalogue
