#pragma once

#include "catalogue/pictures/examplefrom.h"
#include "platform/ui/modelessdialog.h"
#include "unusedpictures.h"

#include <QFutureWatcher>
#include <QPointer>
#include <atomic>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace ui {
class DirectoryListBox;
class DriveListBox;
class LineList;
class LinePrinter;
} // namespace ui

namespace catalogue {

class CatalogueSession;

// Lists the files of one directory that no entry links, to look at and delete them. The
// check runs on a worker with its own connection; the main window's record source stays.
class CheckJPGform : public ui::ModelessDialog
{
    Q_OBJECT

public:
    CheckJPGform(CatalogueSession &session, QWidget *owner);
    ~CheckJPGform() override;

    bool busy() const;
    ExampleFrom *example() const { return example_; }

signals:
    void checkFinished();
    void printFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Drive1_Change();
    void Command2_Click();
    void Command1_Click();
    void Command3_Click();
    void CancelCMD_Click();
    void List2_DblClick();
    void List2_MouseDown(const QPoint &position);
    void Delete_Click();
    void Form_Load();
    void checkDone();
    void stopWork();

    QLabel *Label1;
    ui::DriveListBox *Drive1;
    ui::DirectoryListBox *Dir1;
    QLabel *DirPath; // the directory the check examines
    QLabel *Label2;
    ui::LineList *List2; // the files no entry links
    QLabel *Label3;
    QLabel *Outcome;       // what the last check found
    QPushButton *Command2; // starts the check
    QPushButton *CancelCMD;
    QPushButton *Command1; // prints the list
    QPushButton *Command3;
    QMenu *Popup; // the list's right-click menu
    QAction *Delete;

    CatalogueSession &session_;
    QFutureWatcher<UnusedCheck> check_;
    std::atomic_bool cancel_{false};
    ui::LinePrinter *printer_;
    QPointer<ExampleFrom> example_;
};

} // namespace catalogue
