#pragma once

#include "copyjobs.h"
#include "copywindow.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace recovery {

// Restores the catalogue from a chosen directory, then every picture its entries link to.
class Form4 : public CopyWindow
{
    Q_OBJECT

public:
    explicit Form4(QWidget *parent = nullptr);
    ~Form4() override;

    void Form_Load();

private:
    void Drive2_Change();
    void Dir2_Change();
    void Command1_Click();
    void Command2_Click();

    void placeControls();
    bool confirmed(const PicturePlan &plan);
    void blockActions(bool running) override;
    void retryWithPassword(const QString &password) override;
    void copyFailed(const Failure &failure) override;
    void copyDone(const JobResult &result) override;

    // The controls every copy window has, by this window's names.
    ui::DriveListBox *const Drive2 = driveList();
    ui::DirectoryListBox *const Dir2 = directoryTree();
    QProgressBar *const ProgressBar2 = progressBar();
    QLabel *const Label4 = progressLabel();

    QLabel *Label1;
    QPushButton *Command2;
    QPushButton *Command1;
    QLabel *Label2;

    QString source_;   // the backup directory of the restore under way
    QString password_; // its catalogue's, when protected
    std::shared_ptr<const PicturePlan> plan_;
};

} // namespace recovery
