#include "copywindow.h"

#include "failuremessages.h"
#include "lastbackup.h"
#include "platform/ui/directorylistbox.h"
#include "platform/ui/drivelistbox.h"
#include "shared/messages.h"
#include "shared/savelines.h"
#include "windowlayout.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStorageInfo>

namespace recovery {

CopyWindow::CopyWindow(const CopyControls &controls, QWidget *parent)
    : ui::ModelessDialog(parent), driveList_(named(new ui::DriveListBox(this), controls.driveList)),
      directoryTree_(named(new ui::DirectoryListBox(this), controls.directoryTree, {200, 100})),
      progressBar_(named(new QProgressBar(this), controls.progressBar)),
      progressLabel_(mayBeLong(named(new QLabel(this), controls.progressLabel)))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Whatever the drives are named: the tree beside the list takes the room.
    driveList_->setFixedWidth(controls.driveListWidth);
    keepPlaceWhenHidden(progressBar_);
    progressBar_->hide();
    connect(&copy_, &CopyRun::runningChanged, this, &CopyWindow::blockActions);
    connect(&copy_, &CopyRun::finished, this, &CopyWindow::jobFinished);
}

CopyWindow::~CopyWindow() = default;

void CopyWindow::closeEvent(QCloseEvent *event)
{
    copy_.cancel();
    event->accept();
}

void CopyWindow::followDrive()
{
    // driveReady tells the user itself when the volume is gone; the tree then keeps its former
    // root.
    if (driveReady(this, driveList_->drive()))
        directoryTree_->setRoot(driveList_->drive());
}

void CopyWindow::openAtLastBackup()
{
    const QString folder = lastBackupFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // A folder on a volume the list leaves out lies under the root volume's tree.
    if (!driveList_->setDrive(QStorageInfo(folder).rootPath()))
        driveList_->setDrive(QStringLiteral("/"));
    directoryTree_->setRoot(driveList_->drive());
    directoryTree_->setPath(folder);
}

QString CopyWindow::chosenDirectory() const
{
    return directoryTree_->path();
}

void CopyWindow::start(Running running, Job job)
{
    running_ = running;
    // Only picture copies report progress by count; the catalogue jobs use thousandths or none,
    // which would make no sense in the caption.
    copy_.start(std::move(job), running == Running::Pictures);
}

void CopyWindow::announceRestored()
{
    shared::showMessage(this, QStringLiteral("DataBase Restored"), QStringLiteral("Restored"),
                        ui::MessageIcon::Information);
}

// The pictures not copied come with the message, as a list the user can keep.
void CopyWindow::pictureSummary(const JobResult &result, const QString &text, const QString &title)
{
    if (result.missing > 0)
        ui::MessageBoxes::show(this, {.text = text,
                                      .title = QStringLiteral("Error"),
                                      .icon = ui::MessageIcon::Critical,
                                      .details = result.missed,
                                      .saveDetails = shared::saveLinesAs,
                                      .saveCaption = QStringLiteral("&Save List...")});
    else
        shared::showMessage(this, text, title, ui::MessageIcon::Information);
    progressBar_->hide();
}

void CopyWindow::jobFinished(const JobResult &result)
{
    if (result.failure && needsPassword(*result.failure)) {
        // Without a password the attempt ends here: neither copyFailed nor copyDone is called, and
        // the buttons were already released by runningChanged(false).
        if (const auto password = askPassword(this, *result.failure))
            retryWithPassword(*password);
        return;
    }
    if (result.failure)
        copyFailed(*result.failure);
    else
        copyDone(result);
}

} // namespace recovery
