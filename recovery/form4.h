#pragma once

#include "copyrun.h"
#include "platform/ui/modelessdialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class DirectoryListBox;
class DriveListBox;
} // namespace ui

namespace recovery {

// Restores the catalogue from a chosen directory, then every picture its entries link to.
class Form4 : public ui::ModelessDialog
{
    Q_OBJECT

public:
    explicit Form4(QWidget *parent = nullptr);
    ~Form4() override;

    void Form_Load();

protected:
    // Closing stops a picture restore after the file under way.
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Running { Database, Pictures };

    void Drive2_Change();
    void Dir2_Change();
    void Command1_Click();
    void Command2_Click();

    void keepCaptionsWhole();
    QString sourceDirectory() const;
    void start(Running running, Job job);
    void jobFinished(const JobResult &result);
    void pictureSummary(const JobResult &result);

    ui::DriveListBox *Drive2;
    ui::DirectoryListBox *Dir2;
    QLabel *Label1;
    QProgressBar *ProgressBar2;
    QLabel *Label4;
    QPushButton *Command2;
    QPushButton *Command1;
    QLabel *Label2;

    Running running_ = Running::Database;
    CopyRun copy_{this, ProgressBar2, Label4};
};

} // namespace recovery
