#pragma once

#include "copyjobs.h"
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
    enum class Running { Plan, Database, Pictures };

    void Drive2_Change();
    void Dir2_Change();
    void Command1_Click();
    void Command2_Click();

    void placeControls();
    QString sourceDirectory() const;
    bool confirmed(const PicturePlan &plan);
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

    Running running_ = Running::Plan;
    QString source_;   // the backup directory of the restore under way
    QString password_; // its catalogue's, when protected
    std::shared_ptr<const PicturePlan> plan_;
    CopyRun copy_{this, ProgressBar2, Label4};
};

} // namespace recovery
