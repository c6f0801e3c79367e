#include "form3.h"

#include "copyjobs.h"
#include "failuremessages.h"
#include "form5.h"
#include "globals.h"
#include "lastbackup.h"
#include "platform/files/fileops.h"
#include "platform/ui/directorylistbox.h"
#include "platform/ui/drivelistbox.h"
#include "shared/messages.h"
#include "shared/msgboxr.h"
#include "shared/programdirectory.h"
#include "windowlayout.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace recovery {
namespace {

// total includes the missing pictures: with 12 in total and 3 missing, the text reports 3 not
// saved and 9 saved.
QString savedCount(const JobResult &result)
{
    if (result.missing == 0)
        return QString::number(result.total) + QStringLiteral(" linked Pictures are Saved");
    return QString::number(result.missing) + QStringLiteral(" Pictures are not saved and ") +
           QString::number(result.total - result.missing) +
           QStringLiteral(" are saved, please use Verify Broken Links in the ADMIN TOOLS");
}

} // namespace

Form3::Form3(CopyMode mode, QWidget *parent)
    : CopyWindow({"Drive1", "Dir1", "ProgressBar1", "Label3", 193}, parent),
      Command3(
          named(new QPushButton(QStringLiteral("&Make Directory"), this), "Command3", {97, 25})),
      Check1(named(new QCheckBox(QStringLiteral("&Include all Linked Pictures"), this), "Check1")),
      Label1(bold(named(new QLabel(QStringLiteral("Skyfolio.mdb Found"), this), "Label1"))),
      Command2(named(new QPushButton(QStringLiteral("&Cancel"), this), "Command2", {80, 33})),
      Command1{
          named(new QPushButton(QStringLiteral("&Save DataBase"), this), "Command1(0)", {168, 33}),
          named(new QPushButton(QStringLiteral("&Restore"), this), "Command1(1)", {80, 33})},
      Label4(named(new QLabel(QStringLiteral("DataBase will be saved in:"), this), "Label4",
                   {208, 0})),
      Label2(bold(mayBeLong(named(new QLabel(QStringLiteral("Label2"), this), "Label2")))),
      mode_(mode)
{
    setObjectName(QStringLiteral("Form3"));
    for (QLabel *shownNowAndThen : {Label1, Label3, Label2})
        keepPlaceWhenHidden(shownNowAndThen);
    Label1->hide();
    Command1[0]->hide();
    Command1[1]->hide();
    Label2->hide();
    placeControls();
    openCentred(this, {504, 278});
    setTabOrder(Drive1, Dir1);

    connect(Drive1, &ui::DriveListBox::driveChanged, this, &Form3::Drive1_Change);
    connect(Dir1, &ui::DirectoryListBox::pathChanged, this, &Form3::Dir1_Change);
    connect(Dir1, &ui::DirectoryListBox::pathClicked, this, &Form3::Dir1_Click);
    connect(Check1, &QCheckBox::clicked, this, &Form3::Check1_Click);
    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form3::Command3_Click);
}

Form3::~Form3() = default;

void Form3::Form_Load()
{
    const bool restoring = mode_ == CopyMode::Restore;
    Dir1->setRoot(Drive1->drive());
    if (restoring) {
        Label2->hide();
        Label4->hide();
        Check1->hide();
        setWindowTitle(QStringLiteral("Restore DataBase from any location"));
        openAtLastBackup();
        directoryCheck();
    } else {
        setWindowTitle(QStringLiteral("Copy DataBase to any location"));
        showTarget();
    }
    Command1[restoring ? 1 : 0]->show();
}

void Form3::Drive1_Change()
{
    followDrive();
}

// When restoring, the directory is a source and must hold a backup; when saving, it is a target
// and only its path is shown.
void Form3::Dir1_Change()
{
    if (mode_ == CopyMode::Restore)
        directoryCheck();
    else
        showTarget();
}

// The label is hidden first; in restore mode the check that follows brings it back if the clicked
// directory holds a backup.
void Form3::Dir1_Click()
{
    Label1->hide();
    Dir1_Change();
}

// The Restore button and the "found" label change together, so restoring is offered only where the
// catalogue file was seen.
void Form3::directoryCheck()
{
    const bool found = shared::fileExists(QDir(chosenDirectory()).filePath(DatabaseFileName));
    Command1[1]->setEnabled(found);
    Label1->setVisible(found);
}

void Form3::showTarget()
{
    // Native separators are for display only; the copies work with the path as chosenDirectory()
    // returns it.
    Label2->setText(QDir::toNativeSeparators(chosenDirectory()));
    Label2->show();
}

// Changes wording only. Whether pictures are included is read from the box when Save is clicked.
void Form3::Check1_Click()
{
    const bool pictures = Check1->isChecked();
    setWindowTitle(pictures ? QStringLiteral("Picture/DataBase BACKUP")
                            : QStringLiteral("Copy Database to any location"));
    Command1[0]->setText(pictures ? QStringLiteral("&Save DataBase/Pictures")
                                  : QStringLiteral("&Save DataBase"));
    Label4->setText(pictures ? QStringLiteral("DataBase and Pictures will be saved in")
                             : QStringLiteral("DataBase will be saved in"));
    Label2->show();
}

// The drive and the new-directory button on the left, the directory tree (which takes any
// extra room) on the right; below them the progress, the actions and the target directory.
void Form3::placeControls()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(6);
    grid->addWidget(Drive1, 0, 0);
    grid->addWidget(Command3, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    // The tree spans two rows, beside the drive list and the Make Directory button.
    grid->addWidget(Dir1, 0, 1, 2, 1);
    grid->addWidget(Check1, 2, 1);
    grid->addWidget(ProgressBar1, 3, 0, 1, 2);
    grid->addWidget(Label3, 4, 1);

    // Save and Restore share a place; the window shows one of them.
    auto *actions = new QGridLayout;
    actions->setSpacing(0);
    actions->addWidget(Label1, 0, 1);
    actions->addWidget(Command2, 1, 0);
    actions->addWidget(Command1[0], 1, 1, Qt::AlignLeft);
    actions->addWidget(Command1[1], 1, 1, Qt::AlignLeft);
    actions->setColumnStretch(2, 1);
    grid->addLayout(actions, 5, 1);

    auto *target = new QHBoxLayout;
    target->setSpacing(6);
    target->addWidget(Label4);
    target->addWidget(Label2, 1);
    grid->addLayout(target, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
}

void Form3::Command1_Click(int index)
{
    if (Worker::busy())
        return;
    Label3->show();
    // The box counts for saving alone; index 1 leads to databaseCopy whatever its state.
    if (Check1->isChecked() && index == 0)
        pictureBackup();
    else
        databaseCopy(index);
}

// True means the message has been shown and the caller has to stop.
bool Form3::refusedAsSelf()
{
    // One directory however it is written: links, letter case on volumes that ignore it.
    if (!files::sameFile(chosenDirectory(), shared::ProgramDirectory::dataPath()))
        return false;
    shared::showMessage(this, QStringLiteral("Could not copy to his self!!"),
                        QStringLiteral("Copy error"), ui::MessageIcon::Critical);
    return true;
}

// The chosen directory is the target of a save and the source of a restore. One comparison with
// the program's data directory therefore covers both, and it comes after the confirmation that
// only a restore asks for.
void Form3::databaseCopy(int index)
{
    const QString backupFile = QDir(chosenDirectory()).filePath(DatabaseFileName);
    if (index == 1 && shared::MsgBoxR::ask(shared::RestoreDatabaseTexts, globals().Answer, this) !=
                          shared::Answer::Yes)
        return;
    if (refusedAsSelf())
        return;
    if (index == 0)
        start(Running::Save, saveDatabase(backupFile));
    else
        restoreFrom(backupFile, {});
}

void Form3::restoreFrom(const QString &backupFile, const QString &password)
{
    // Remembered so that a retry with a password reads the same file, even if another directory
    // has been chosen meanwhile.
    restoreSource_ = backupFile;
    start(Running::Restore, restoreDatabase(backupFile, password,
                                            backupCatalogueShown(QFileInfo(backupFile).path())));
}

void Form3::pictureBackup()
{
    // The title changes before the directory is checked, so it stays changed after a refusal too.
    setWindowTitle(QStringLiteral("Database BACKUP/RESTORE"));
    if (refusedAsSelf())
        return;
    // This job takes the directory, where saveDatabase takes the full path of the catalogue file.
    start(Running::Pictures, backupPictures(chosenDirectory()));
}

void Form3::blockActions(bool running)
{
    Command1[0]->setEnabled(!running);
    // After a run the Restore button is not simply enabled again: directoryCheck decides by
    // whether the directory now chosen holds a backup.
    if (running)
        Command1[1]->setEnabled(false);
    else if (mode_ == CopyMode::Restore)
        directoryCheck();
}

void Form3::retryWithPassword(const QString &password)
{
    restoreFrom(restoreSource_, password);
}

void Form3::copyFailed(const Failure &failure)
{
    Label3->hide();
    ProgressBar1->hide();
    // Saving and restoring the catalogue share one error table; the picture backup has its own.
    const Handler handler =
        running() == Running::Pictures ? Handler::PictureCopy : Handler::DatabaseCopy;
    ui::MessageBoxes::show(this, failureMessage(handler, failure));
}

void Form3::copyDone(const JobResult &result)
{
    if (running() == Running::Restore) {
        announceRestored();
        return;
    }
    rememberBackupFolder(chosenDirectory());
    // The catalogue is safe first; what is missing from the backup follows.
    shared::showMessage(this, QStringLiteral("DataBase Saved"), QStringLiteral("Saved"),
                        ui::MessageIcon::Information);
    if (running() == Running::Pictures) {
        pictureSummary(result, savedCount(result), QStringLiteral("Saved"));
        Label3->hide();
    }
}

void Form3::Command2_Click()
{
    close();
}

void Form3::Command3_Click()
{
    // A local object is enough, because exec() returns only once the dialog is closed.
    Form5 dialog(chosenDirectory(), this);
    dialog.exec();
}

} // namespace recovery
