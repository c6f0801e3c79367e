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
// (date from EXIF, registration from the file name, country from the registration, a
// thumbnail), edited in a table and added in one transaction, which one Undo takes back.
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
    QTableWidget
        *Proposals; // one row per picture: tick, thumbnail, file, date, registration, country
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
