#pragma once

#include "copyrun.h"
#include "platform/ui/modelessdialog.h"

class QLabel;
class QProgressBar;

namespace ui {
class DirectoryListBox;
class DriveListBox;
} // namespace ui

namespace recovery {

// How a copy window names the controls every copy window has, and how wide it draws the
// drive list.
struct CopyControls
{
    const char *driveList;
    const char *directoryTree;
    const char *progressBar;
    const char *progressLabel;
    int driveListWidth;
};

// A window that copies into or out of a directory chosen by drive and directory tree, one copy
// at a time on the worker with its progress shown. Each window says what its copies do next.
class CopyWindow : public ui::ModelessDialog
{
    Q_OBJECT

public:
    ~CopyWindow() override;

    bool isBusy() const { return copy_.isRunning(); }

protected:
    // What the copy under way does: saves or restores the catalogue, plans a picture restore,
    // or copies the pictures.
    enum class Running { Save, Restore, Plan, Pictures };

    CopyWindow(const CopyControls &controls, QWidget *parent);

    // Closing stops a picture copy after the file under way.
    void closeEvent(QCloseEvent *event) override;

    ui::DriveListBox *driveList() const { return driveList_; }
    ui::DirectoryListBox *directoryTree() const { return directoryTree_; }
    QProgressBar *progressBar() const { return progressBar_; }
    QLabel *progressLabel() const { return progressLabel_; }

    // The tree shows the chosen drive, unless that volume is gone.
    void followDrive();
    // A restore starts at the folder the last backup went to, while it is there.
    void openAtLastBackup();
    QString chosenDirectory() const;
    Running running() const { return running_; }
    void start(Running running, Job job);
    void announceRestored();
    // Shows text as an error when pictures are missing, else under title.
    void pictureSummary(const JobResult &result, const QString &text, const QString &title);

private:
    // One copy at a time: the action buttons wait for the one under way.
    virtual void blockActions(bool running) = 0;
    // The copy stopped at the catalogue's password, which the user has now typed.
    virtual void retryWithPassword(const QString &password) = 0;
    virtual void copyFailed(const Failure &failure) = 0;
    virtual void copyDone(const JobResult &result) = 0;

    void jobFinished(const JobResult &result);

    ui::DriveListBox *driveList_;
    ui::DirectoryListBox *directoryTree_;
    QProgressBar *progressBar_;
    QLabel *progressLabel_;
    Running running_ = Running::Save;
    CopyRun copy_{this, progressBar_, progressLabel_};
};

} // namespace recovery
