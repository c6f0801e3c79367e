#pragma once

#include "copyrun.h"
#include "globals.h"
#include "platform/ui/modelessdialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class DirectoryListBox;
class DriveListBox;
} // namespace ui

namespace recovery {

// The copy window: saves the catalogue (with its pictures on request) into a chosen
// directory, or, made for CopyMode::Restore, restores the catalogue from one.
class Form3 : public ui::ModelessDialog
{
    Q_OBJECT

public:
    explicit Form3(CopyMode mode, QWidget *parent = nullptr);
    ~Form3() override;

    void Form_Load();
    bool isBusy() const { return copy_.isRunning(); }

protected:
    // Closing stops a picture backup after the file under way.
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Running { Save, Restore, Pictures };

    void Drive1_Change();
    void Dir1_Change();
    void Dir1_Click();
    void Check1_Click();
    void Command1_Click(int index);
    void Command2_Click();
    void Command3_Click();

    void directoryCheck();
    void showTarget();
    void placeControls();
    QString targetDirectory() const;
    bool refusedAsSelf();
    void databaseCopy(int index);
    void restoreFrom(const QString &backupFile, const QString &password);
    void pictureBackup();
    void start(Running running, Job job);
    void blockActions(bool running);
    void jobFinished(const JobResult &result);
    void pictureSummary(const JobResult &result);

    ui::DriveListBox *Drive1;
    ui::DirectoryListBox *Dir1;
    QPushButton *Command3;
    QCheckBox *Check1;
    QProgressBar *ProgressBar1;
    QLabel *Label3;
    QLabel *Label1;
    QPushButton *Command2;
    std::array<QPushButton *, 2> Command1;
    QLabel *Label4;
    QLabel *Label2;

    const CopyMode mode_;
    Running running_ = Running::Save;
    QString restoreSource_;
    CopyRun copy_{this, ProgressBar1, Label3};
};

} // namespace recovery
