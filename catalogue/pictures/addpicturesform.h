#pragma once

#include "catalogue/store/undoablewrite.h"
#include "pictureproposals.h"
#include "platform/ui/modelessdialog.h"

#include <QFutureWatcher>
#include <QPersistentModelIndex>
#include <atomic>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ui {
class PictureBatch;
}

namespace catalogue {

// A folder of photographs in: the picture files no entry links are proposed as new entries
// (from their sidecars or XMP; else the date from EXIF, the registration from the file name,
// the country from the registration; a thumbnail), edited in a table, a value set for many
// rows at once, and added in one transaction, which one Undo takes back.
class AddPicturesForm : public ui::ModelessDialog
{
    Q_OBJECT

public:
    // catalogueChanged: the main window shows the catalogue again after an addition or its undo.
    AddPicturesForm(QString databasePath, EntryHistory &history,
                    std::function<void()> catalogueChanged, QWidget *owner);
    ~AddPicturesForm() override;

    bool busy() const;
    // Asks for the folder, then lists its pictures.
    void ChooseCMD_Click();

signals:
    void listingFinished();
    void writeFinished();
    void thumbnailsFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void startListing();
    void listingDone();
    void showProposals();
    void showThumbnail(int index, const QImage &picture);
    void Proposals_ItemChanged(QTableWidgetItem *item);
    void SetCMD_Click();
    void AddCMD_Click();
    void UndoCMD_Click();
    void CancelCMD_Click();
    void writeDone(const UndoableWrite::Outcome &outcome);
    void showBusy(bool busy);
    std::vector<QVariantMap> tickedEntries() const;
    void removeAddedRows();
    void stopWork();

    QLineEdit *FolderBox;     // the folder listed
    QPushButton *ChooseCMD;   // chooses it
    QCheckBox *SubfoldersCHK; // lists its subfolders too
    QLabel *Summary;
    // One row per picture: tick, thumbnail, file, date, registration, airline, type, location,
    // country, and a note of where they came from.
    QTableWidget *Proposals;
    QComboBox *SetColumnBox; // the column SetCMD sets
    QLineEdit *SetValueBox;  // the value it sets
    QPushButton *SetCMD;     // sets it for the selected rows
    QProgressBar *Progress;
    QPushButton *CancelCMD;
    QPushButton *AddCMD;  // adds the ticked rows
    QPushButton *UndoCMD; // removes the entries just added
    QPushButton *CloseCMD;

    QString databasePath_;
    QString folder_;
    std::function<void()> catalogueChanged_;
    std::atomic_bool cancel_{false};
    QFutureWatcher<ProposalSearch> listing_;
    std::vector<PictureProposal> proposals_;
    std::vector<QPersistentModelIndex> thumbnailCells_; // where each thumbnail of the batch goes
    ui::PictureBatch *thumbnails_;
    UndoableWrite *write_;
};

} // namespace catalogue
