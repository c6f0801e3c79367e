#pragma once

#include "copywindow.h"
#include "globals.h"

#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace recovery {

// The copy window: saves the catalogue (with its pictures on request) into a chosen
// directory, or, made for CopyMode::Restore, restores the catalogue from one.
class Form3 : public CopyWindow
{
    Q_OBJECT

public:
    explicit Form3(CopyMode mode, QWidget *parent = nullptr);
    ~Form3() override;

    void Form_Load();

private:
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
    bool refusedAsSelf();
    void databaseCopy(int index);
    void restoreFrom(const QString &backupFile, const QString &password);
    void pictureBackup();
    void blockActions(bool running) override;
    void retryWithPassword(const QString &password) override;
    void copyFailed(const Failure &failure) override;
    void copyDone(const JobResult &result) override;

    // The controls every copy window has, by this window's names.
    ui::DriveListBox *const Drive1 = driveList();
    ui::DirectoryListBox *const Dir1 = directoryTree();
    QProgressBar *const ProgressBar1 = progressBar();
    QLabel *const Label3 = progressLabel();

    QPushButton *Command3;
    QCheckBox *Check1;
    QLabel *Label1;
    QPushButton *Command2;
    std::array<QPushButton *, 2> Command1;
    QLabel *Label4;
    QLabel *Label2;

    const CopyMode mode_;
    QString restoreSource_;
};

} // namespace recovery
