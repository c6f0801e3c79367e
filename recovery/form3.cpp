#include "form3.h"

#include "copyjobs.h"
#include "failuremessages.h"
#include "form5.h"
#include "globals.h"
#include "platform/files/fileops.h"
#include "platform/ui/directorylistbox.h"
#include "platform/ui/drivelistbox.h"
#include "shared/messages.h"
#include "shared/msgboxr.h"
#include "shared/programdirectory.h"
#include "twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace recovery {
namespace {

// Designed widths were for another font; a caption never gets cut.
void fitWidth(QWidget *widget)
{
    widget->resize(qMax(widget->width(), widget->sizeHint().width()), widget->height());
}

QLabel *boldLabel(QLabel *label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

Form3::Form3(QWidget *parent)
    : ui::ModelessDialog(parent),
      Drive1(placed(new ui::DriveListBox(this), "Drive1", twipsRect(120, 120, 2895, 315))),
      Dir1(placed(new ui::DirectoryListBox(this), "Dir1", twipsRect(3240, 120, 4215, 1890))),
      Command3(placed(new QPushButton(QStringLiteral("&Make Directory"), this), "Command3",
                      twipsRect(120, 480, 1455, 375))),
      Check1(placed(new QCheckBox(QStringLiteral("Include all Linked Pictures"), this), "Check1",
                    twipsRect(3240, 2040, 2295, 255))),
      ProgressBar1(placed(new QProgressBar(this), "ProgressBar1", twipsRect(120, 2400, 7300, 255))),
      Label3(placed(new QLabel(this), "Label3", twipsRect(3240, 2760, 2295, 255))),
      Label1(boldLabel(placed(new QLabel(QStringLiteral("Skyfolio.mdb Found"), this), "Label1",
                              twipsRect(4560, 3000, 2295, 255)))),
      Command2(placed(new QPushButton(QStringLiteral("&Cancel"), this), "Command2",
                      twipsRect(3360, 3240, 1200, 495))),
      Command1{placed(new QPushButton(QStringLiteral("&Save DataBase"), this), "Command1(0)",
                      twipsRect(4560, 3240, 2520, 495)),
               placed(new QPushButton(QStringLiteral("&Restore"), this), "Command1(1)",
                      twipsRect(4560, 3240, 1200, 495))},
      Label4(placed(new QLabel(QStringLiteral("DataBase will be saved in:"), this), "Label4",
                    twipsRect(120, 3840, 3255, 255))),
      Label2(boldLabel(placed(new QLabel(QStringLiteral("Label2"), this), "Label2",
                              twipsRect(3360, 3840, 1695, 255))))
{
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(px(7560), px(4170));
    centreOnScreen(this);
    ProgressBar1->hide();
    Label1->hide();
    Command1[0]->hide();
    Command1[1]->hide();
    Label2->hide();
    fitWidth(Check1);
    placeTargetLabels();
    setTabOrder(Drive1, Dir1);

    connect(Drive1, &ui::DriveListBox::driveChanged, this, &Form3::Drive1_Change);
    connect(Dir1, &ui::DirectoryListBox::pathChanged, this, &Form3::Dir1_Change);
    connect(Dir1, &ui::DirectoryListBox::pathClicked, this, &Form3::Dir1_Click);
    connect(Check1, &QCheckBox::clicked, this, &Form3::Check1_Click);
    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form3::Command3_Click);
    connect(&copy_, &CopyRun::runningChanged, this, &Form3::blockActions);
    connect(&copy_, &CopyRun::finished, this, &Form3::jobFinished);
}

Form3::~Form3() = default;

void Form3::Form_Load()
{
    const bool restoring = globals().CopyMode == 1;
    Dir1->setRoot(Drive1->drive());
    if (restoring) {
        Label2->hide();
        Label4->hide();
        Check1->hide();
        setWindowTitle(QStringLiteral("Restore DataBase from any location"));
        directoryCheck();
    } else {
        setWindowTitle(QStringLiteral("Copy DataBase to any location"));
        showTarget();
    }
    Command1[restoring ? 1 : 0]->show();
}

void Form3::closeEvent(QCloseEvent *event)
{
    copy_.cancel();
    event->accept();
}

void Form3::Drive1_Change()
{
    if (driveReady(this, Drive1->drive()))
        Dir1->setRoot(Drive1->drive());
}

void Form3::Dir1_Change()
{
    if (globals().CopyMode == 1)
        directoryCheck();
    else
        showTarget();
}

void Form3::Dir1_Click()
{
    Label1->hide();
    Dir1_Change();
}

void Form3::directoryCheck()
{
    const bool found = shared::fileExists(QDir(Dir1->path()).filePath(DatabaseFileName));
    Command1[1]->setEnabled(found);
    Label1->setVisible(found);
}

void Form3::showTarget()
{
    Label2->setText(QDir::toNativeSeparators(Dir1->path()));
    Label2->show();
}

void Form3::Check1_Click()
{
    const bool pictures = Check1->isChecked();
    setWindowTitle(pictures ? QStringLiteral("Picture/DataBase BACKUP")
                            : QStringLiteral("Copy Database to any location"));
    Command1[0]->setText(pictures ? QStringLiteral("&Save DataBase/Pictures")
                                  : QStringLiteral("&Save DataBase"));
    Label4->setText(pictures ? QStringLiteral("DataBase and Pictures will be saved in")
                             : QStringLiteral("DataBase will be saved in"));
    placeTargetLabels();
    Label2->show();
}

void Form3::placeTargetLabels()
{
    fitWidth(Label4);
    Label2->move(qMax(px(3360), Label4->x() + Label4->sizeHint().width() + px(90)), Label2->y());
    Label2->resize(width() - Label2->x() - px(120), Label2->height());
}

QString Form3::targetDirectory() const
{
    return Dir1->path();
}

void Form3::Command1_Click(int index)
{
    if (Worker::busy())
        return;
    Label3->show();
    if (Check1->isChecked() && index == 0)
        pictureBackup();
    else
        databaseCopy(index);
}

bool Form3::refusedAsSelf()
{
    // One directory however it is written: links, letter case on volumes that ignore it.
    if (!files::sameFile(targetDirectory(), shared::ProgramDirectory::dataPath()))
        return false;
    shared::showMessage(this, QStringLiteral("Could not copy to his self!!"),
                        QStringLiteral("Copy error"), ui::MessageIcon::Critical);
    return true;
}

void Form3::databaseCopy(int index)
{
    const QString backupFile = QDir(targetDirectory()).filePath(DatabaseFileName);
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
    restoreSource_ = backupFile;
    start(Running::Restore, restoreDatabase(backupFile, password,
                                            backupCatalogueShown(QFileInfo(backupFile).path())));
}

void Form3::pictureBackup()
{
    setWindowTitle(QStringLiteral("Database BACKUP/RESTORE"));
    if (refusedAsSelf())
        return;
    start(Running::Pictures, backupPictures(targetDirectory()));
}

void Form3::start(Running running, Job job)
{
    running_ = running;
    copy_.start(std::move(job), running == Running::Pictures);
}

// One copy at a time: the action buttons wait for the one under way.
void Form3::blockActions(bool running)
{
    Command1[0]->setEnabled(!running);
    if (running)
        Command1[1]->setEnabled(false);
    else if (globals().CopyMode == 1)
        directoryCheck();
}

void Form3::jobFinished(const JobResult &result)
{
    if (result.failure && needsPassword(*result.failure)) {
        if (const auto password = askPassword(this, *result.failure))
            restoreFrom(restoreSource_, *password);
        return;
    }
    if (result.failure) {
        Label3->hide();
        ProgressBar1->hide();
        const Handler handler =
            running_ == Running::Pictures ? Handler::PictureCopy : Handler::DatabaseCopy;
        ui::MessageBoxes::show(this, failureMessage(handler, *result.failure));
        return;
    }
    if (running_ == Running::Restore) {
        shared::showMessage(this, QStringLiteral("DataBase Restored"), QStringLiteral("Restored"),
                            ui::MessageIcon::Information);
        return;
    }
    if (running_ == Running::Pictures)
        pictureSummary(result);
    shared::showMessage(this, QStringLiteral("DataBase Saved"), QStringLiteral("Saved"),
                        ui::MessageIcon::Information);
}

void Form3::pictureSummary(const JobResult &result)
{
    if (result.missing > 0)
        shared::showMessage(
            this,
            QString::number(result.missing) + QStringLiteral(" Pictures are not saved and ") +
                QString::number(result.total - result.missing) +
                QStringLiteral(" are saved, please use Verify Broken Links in the ADMIN TOOLS"),
            QStringLiteral("Error"), ui::MessageIcon::Critical);
    else
        shared::showMessage(
            this, QString::number(result.total) + QStringLiteral(" linked Pictures are Saved"),
            QStringLiteral("Saved"), ui::MessageIcon::Information);
    Label3->hide();
    ProgressBar1->hide();
}

void Form3::Command2_Click()
{
    close();
}

void Form3::Command3_Click()
{
    Form5 dialog(Dir1->path(), this);
    dialog.exec();
}

} // namespace recovery
