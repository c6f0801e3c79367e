#pragma once

#include "catalogue/store/undoablewrite.h"
#include "movedpictures.h"
#include "platform/ui/modelessdialog.h"

#include <QFutureWatcher>
#include <atomic>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace catalogue {

// Finds the files of broken entries under a folder by their file names and relinks the
// entries the user confirms: old path beside new path, a choice where several files bear the
// name, a word where none does. The relink is one transaction and can be undone once.
class MovedPicturesForm : public ui::ModelessDialog
{
    Q_OBJECT

public:
    // catalogueChanged: the main window shows the catalogue again after a relink or its undo.
    MovedPicturesForm(const QString &databasePath, EntryHistory &history, std::vector<qint64> keys,
                      QString folder, std::function<void()> catalogueChanged, QWidget *owner);
    ~MovedPicturesForm() override;

    bool busy() const;

signals:
    void searchFinished();
    void writeFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void startSearch(const QString &databasePath, std::vector<qint64> keys);
    void searchDone();
    void showFound();
    void ApplyCMD_Click();
    void UndoCMD_Click();
    void CancelCMD_Click();
    void writeDone(const UndoableWrite::Outcome &outcome);
    void showBusy(bool busy);
    std::vector<EntryUpdate> chosenRelinks() const;
    QString chosenPath(int row) const;
    void stopWork();

    QLabel *Summary;       // what was found, then what was done
    QTableWidget *Relinks; // old path, new path or the choice of files
    QProgressBar *Progress;
    QPushButton *ApplyCMD; // relinks the entries shown with a new path
    QPushButton *UndoCMD;  // puts the old paths back
    QPushButton *CancelCMD;
    QPushButton *CloseCMD;

    QString folder_;
    std::function<void()> catalogueChanged_;
    std::atomic_bool cancel_{false};
    QFutureWatcher<MovedPictureSearch> search_;
    std::vector<MovedPicture> found_;
    UndoableWrite *write_;
};

} // namespace catalogue
