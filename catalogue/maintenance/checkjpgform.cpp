#include "checkjpgform.h"

#include "catalogue/pictures/examplefrom.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "listoutput.h"
#include "platform/db/recordset.h"
#include "platform/ui/directorylistbox.h"
#include "platform/ui/drivelistbox.h"
#include "platform/ui/linelist.h"
#include "platform/ui/lineprinter.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/screenfit.h"
#include "platform/ui/trash.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {

using ui::button;
using ui::label;
using ui::named;

CheckJPGform::CheckJPGform(CatalogueSession &session, QWidget *owner)
    : ui::ModelessDialog(owner), session_(session), printer_(new ui::LinePrinter(this))
{
    setObjectName(QStringLiteral("CheckJPGform"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Check JPG's"));
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Where are the JPG's located:"));
    Drive1 = named(new ui::DriveListBox, QStringLiteral("Drive1"));
    Dir1 = named(new ui::DirectoryListBox, QStringLiteral("Dir1"));
    DirPath = label(QStringLiteral("DirPath"), QString());
    DirPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label2 = label(QStringLiteral("Label2"),
                   QStringLiteral("Below you will find the name of the PICTURES which are "
                                  "available in the directory you have chosen and are not used in "
                                  "your Database.\nTo see this picture Double Click on the TEXT "
                                  "in the box below"));
    Label2->setWordWrap(true);
    List2 = named(new ui::LineList, QStringLiteral("List2"));
    List2->setAccessibleName(QStringLiteral("Unused pictures"));
    List2->setContextMenuPolicy(Qt::CustomContextMenu);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Performing Check NOW........"));
    Label3->hide();
    Outcome = label(QStringLiteral("Outcome"), QString());
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Perform Check"));
    CancelCMD = button(QStringLiteral("CancelCMD"), QStringLiteral("C&ancel"));
    CancelCMD->hide();
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("P&rint"));
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("&Close"));
    Popup = named(new QMenu(QStringLiteral("&Popup"), this), QStringLiteral("Popup"));
    Delete = named(Popup->addAction(QStringLiteral("&Delete")), QStringLiteral("Delete"));

    auto *where = new QVBoxLayout;
    where->addWidget(Label1);
    where->addWidget(Drive1);
    where->addWidget(Dir1, 1);
    where->addWidget(DirPath);
    auto *found = new QVBoxLayout;
    found->addWidget(Label2);
    found->addWidget(List2, 1);
    auto *status = new QHBoxLayout;
    status->addWidget(Label3);
    status->addWidget(Outcome, 1);
    found->addLayout(status);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(CancelCMD);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    auto *layout = new QGridLayout(this);
    layout->addLayout(where, 0, 0);
    layout->addLayout(found, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);
    resize(ui::firstSizeOnScreen(this, QSize(860, 520)));

    using shared::connectGuarded;
    connectGuarded(Drive1, &ui::DriveListBox::driveChanged, this, &CheckJPGform::Drive1_Change);
    connect(Dir1, &ui::DirectoryListBox::pathChanged, DirPath, &QLabel::setText);
    connectGuarded(Command2, &QPushButton::clicked, this, &CheckJPGform::Command2_Click);
    connectGuarded(Command1, &QPushButton::clicked, this, &CheckJPGform::Command1_Click);
    connectGuarded(Command3, &QPushButton::clicked, this, &CheckJPGform::Command3_Click);
    connectGuarded(CancelCMD, &QPushButton::clicked, this, &CheckJPGform::CancelCMD_Click);
    connectGuarded(List2, &QAbstractItemView::doubleClicked, this, &CheckJPGform::List2_DblClick);
    connect(List2, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        shared::guarded(this, [&] { List2_MouseDown(position); });
    });
    connectGuarded(Delete, &QAction::triggered, this, &CheckJPGform::Delete_Click);
    connectGuarded(&check_, &QFutureWatcher<UnusedCheck>::finished, this, &CheckJPGform::checkDone);
    connect(printer_, &ui::LinePrinter::finished, this,
            [this](ui::LinePrinter::Outcome outcome, const QString &reason) {
                CancelCMD->setVisible(busy());
                reportPrintOutcome(this, outcome, reason);
                emit printFinished();
            });
    Form_Load();
}

// Covers a window destroyed without a close event, for instance by its owner. After a normal close
// the second call finds the check finished and returns at once.
CheckJPGform::~CheckJPGform()
{
    stopWork();
}

// The volume and its root that hold the current directory.
void CheckJPGform::Form_Load()
{
    Drive1->setDrive(QStorageInfo(QDir::currentPath()).rootPath());
    // Called directly, so that the directory list is filled whether or not setDrive signals a
    // change.
    Drive1_Change();
}

void CheckJPGform::Drive1_Change()
{
    Dir1->setRoot(Drive1->drive());
    // Set here as well as through pathChanged, so the label does not depend on setRoot announcing
    // a new path.
    DirPath->setText(Dir1->path());
}

bool CheckJPGform::busy() const
{
    return check_.isRunning() || printer_->busy();
}

void CheckJPGform::Command2_Click()
{
    // One check at a time: a second would share cancel_ with the first, and setFuture would make
    // the watcher let go of the first one's result.
    if (check_.isRunning())
        return;
    List2->clear();
    Outcome->clear();
    // The main window's records serve only as a precondition here; the check itself is given the
    // path of the catalogue file.
    const db::Recordset *entries = session_.recordset();
    if (!entries || entries->recordCount() == 0) {
        // An empty list would read as "every file is used".
        Outcome->setText(QStringLiteral("Not checked: the main window shows no records."));
        shared::showMessage(this,
                            QStringLiteral("The check was not made: the main window shows no "
                                           "records. Choose \"Refresh Database\" and check "
                                           "again."),
                            shared::ProgramTitle, ui::MessageIcon::Exclamation);
        // Sent for a refused check too, so whoever waits for the end of a check is not left
        // waiting.
        emit checkFinished();
        return;
    }
    Label3->show();
    CancelCMD->show();
    Command2->setEnabled(false);
    // Still true after an earlier cancel, even one meant for a print, and would then stop the new
    // check. It has to be reset before the worker starts.
    cancel_ = false;
    // Both paths are read here and captured by value, so the worker never reaches into the
    // widgets.
    const QString database = shared::ProgramDirectory::dataFilePath(CatalogueFileName);
    const QString directory = Dir1->path();
    check_.setFuture(QtConcurrent::run(
        [this, database, directory] { return findUnusedPictures(database, directory, cancel_); }));
}

void CheckJPGform::checkDone()
{
    const UnusedCheck check = check_.result();
    Label3->hide();
    CancelCMD->setVisible(busy());
    Command2->setEnabled(true);
    // Done before the outcome is judged, so a cancelled check still lists the unused files it
    // returned.
    List2->append(check.unused);
    // A failure takes precedence over a cancel. Otherwise a full check of 120 files with 7 unused
    // reads "120 files checked, 7 not used."
    if (!check.failure.isEmpty()) {
        Outcome->setText(QStringLiteral("Not checked."));
        shared::showMessage(this, QStringLiteral("The check could not be made: ") + check.failure,
                            shared::ProgramTitle, ui::MessageIcon::Exclamation);
    } else if (check.cancelled) {
        Outcome->setText(QStringLiteral("Cancelled after %1 files: not every file was checked.")
                             .arg(check.checked));
    } else {
        Outcome->setText(QStringLiteral("%1 files checked, %2 not used.")
                             .arg(check.checked)
                             .arg(check.unused.size()));
    }
    emit checkFinished();
}

void CheckJPGform::Command1_Click()
{
    printList(*this, *printer_, List2->lines(), *CancelCMD);
}

void CheckJPGform::Command3_Click()
{
    close();
}

// Asks both kinds of work to stop and does not wait. The check still ends through checkDone, which
// puts the buttons back and reports how far it got.
void CheckJPGform::CancelCMD_Click()
{
    cancel_ = true;
    printer_->cancel();
}

void CheckJPGform::List2_DblClick()
{
    const qsizetype row = List2->selectedLine();
    if (row < 0)
        return;
    // One example window is reused for every double click; the next picture replaces the last. The
    // pointer clears itself if that window is destroyed.
    if (!example_)
        example_ = new ExampleFrom(this);
    example_->Form_Load(List2->line(row));
}

// The line under the pointer is selected first, as in the main grid, so Delete acts on the
// line the user pointed at.
void CheckJPGform::List2_MouseDown(const QPoint &position)
{
    const QModelIndex under = List2->indexAt(position);
    if (under.isValid())
        List2->selectLine(under.row());
    // The list reports the position in the coordinates of its viewport, so the viewport has to do
    // the mapping; the list's own would be off by its frame.
    Popup->popup(List2->viewport()->mapToGlobal(position));
}

void CheckJPGform::Delete_Click()
{
    const qsizetype row = List2->selectedLine();
    if (row < 0) {
        shared::showMessage(this, QStringLiteral("Please select a file to delete"),
                            QStringLiteral("Valid file"), ui::MessageIcon::Exclamation);
        return;
    }
    const QString path = List2->line(row);
    // The list is as old as the last check, so the file may have gone since. Its line stays until
    // the next check.
    if (!shared::fileExists(path)) {
        shared::showMessage(this,
                            path + QStringLiteral(" cannot be deleted: it is no longer there"),
                            QStringLiteral("Valid file"), ui::MessageIcon::Exclamation);
        return;
    }
    // The trash comes first because it can be undone. Here and below the line goes only after the
    // file has, so a failed attempt leaves it listed.
    if (ui::moveToTrash(path)) {
        List2->removeLine(row);
        return;
    }
    const auto answer = shared::showMessage(
        this,
        path + QStringLiteral(" cannot be moved to the trash.\nDelete it for good? It cannot be "
                              "brought back."),
        QStringLiteral("Valid file"), ui::MessageIcon::Question, ui::MessageButtons::YesNo);
    // Any answer but Yes keeps both the file and its line.
    if (answer != ui::MessageAnswer::Yes)
        return;
    QFile file(path);
    if (file.remove())
        List2->removeLine(row);
    else
        shared::showMessage(this,
                            path + QStringLiteral(" cannot be deleted: ") + file.errorString(),
                            QStringLiteral("Valid file"), ui::MessageIcon::Exclamation);
}

// A check or a print stops when the window goes; the picture example goes with it.
void CheckJPGform::stopWork()
{
    // Must come before the wait below, which would otherwise last until the whole directory had
    // been checked.
    cancel_ = true;
    printer_->cancel();
    // Cut before waiting, so that a finished signal still on its way cannot run checkDone on a
    // window that is closing. A check stopped here therefore emits no checkFinished.
    check_.disconnect(this);
    // Blocks until the worker has returned, since it reads cancel_ through this and must not
    // outlive the window.
    check_.waitForFinished();
}

void CheckJPGform::closeEvent(QCloseEvent *event)
{
    stopWork();
    if (example_)
        example_->close();
    ui::ModelessDialog::closeEvent(event);
}

} // namespace catalogue
