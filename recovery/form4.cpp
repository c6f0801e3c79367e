#include "form4.h"

#include "copyjobs.h"
#include "failuremessages.h"
#include "globals.h"
#include "platform/ui/directorylistbox.h"
#include "platform/ui/drivelistbox.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"
#include "twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace recovery {
namespace {

QString locatedText(const QString &directory, const QString &gap)
{
    return QStringLiteral("DataBase/Pictures in the directory ") + directory + gap +
           QStringLiteral("will be restored according the database picture entries");
}

} // namespace

Form4::Form4(QWidget *parent)
    : ui::ModelessDialog(parent),
      Drive2(placed(new ui::DriveListBox(this), "Drive2", twipsRect(120, 120, 3015, 315))),
      Dir2(placed(new ui::DirectoryListBox(this), "Dir2", twipsRect(3480, 120, 5895, 1890))),
      Label1(placed(new QLabel(QStringLiteral("Label1"), this), "Label1",
                    twipsRect(720, 600, 615, 255))),
      ProgressBar2(placed(new QProgressBar(this), "ProgressBar2", twipsRect(120, 2160, 9255, 255))),
      Label4(placed(new QLabel(QStringLiteral("Label4"), this), "Label4",
                    twipsRect(4200, 2520, 3015, 255))),
      Command2(placed(new QPushButton(QStringLiteral("&Cancel"), this), "Command2",
                      twipsRect(5760, 3240, 1095, 375))),
      Command1(placed(new QPushButton(QStringLiteral("&Restore DataBase && Pictures"), this),
                      "Command1", twipsRect(6840, 3240, 2535, 375))),
      Label2(
          placed(new QLabel(QStringLiteral("DataBase/ Pictures located in the directory:"), this),
                 "Label2", twipsRect(120, 4080, 9255, 495)))
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Restore DataBase & Pictures according to Database entries"));
    setFixedSize(px(9585), px(4650));
    centreOnScreen(this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->hide();
    ProgressBar2->hide();
    Label4->hide();
    Label2->setWordWrap(true);
    keepCaptionsWhole();
    setTabOrder(Command1, Drive2);
    setTabOrder(Drive2, Dir2);
    setTabOrder(Dir2, Command2);

    connect(Drive2, &ui::DriveListBox::driveChanged, this, &Form4::Drive2_Change);
    connect(Dir2, &ui::DirectoryListBox::pathChanged, this, &Form4::Dir2_Change);
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    // One copy at a time: the restore button waits for the one under way.
    connect(&copy_, &CopyRun::runningChanged, Command1,
            [this](bool running) { Command1->setEnabled(!running); });
    connect(&copy_, &CopyRun::finished, this, &Form4::jobFinished);
}

Form4::~Form4() = default;

// Designed widths were for another font: the buttons grow to the left, keeping their right edge.
void Form4::keepCaptionsWhole()
{
    const int right = Command1->geometry().right();
    Command1->resize(qMax(Command1->width(), Command1->sizeHint().width()), Command1->height());
    Command1->move(right - Command1->width() + 1, Command1->y());
    Command2->move(Command1->x() - Command2->width(), Command2->y());
}

void Form4::Form_Load()
{
    {
        const QSignalBlocker blocker(Dir2);
        Dir2->setRoot(Drive2->drive());
    }
    Label1->hide();
    Label1->setText(Drive2->currentText());
    Label2->setText(locatedText(Label1->text(), QStringLiteral(" ")));
}

void Form4::closeEvent(QCloseEvent *event)
{
    copy_.cancel();
    event->accept();
}

void Form4::Drive2_Change()
{
    if (driveReady(this, Drive2->drive()))
        Dir2->setRoot(Drive2->drive());
}

void Form4::Dir2_Change()
{
    Label1->setText(QDir::toNativeSeparators(Dir2->path()));
    Label1->hide();
    Label2->setText(locatedText(Label1->text(), QStringLiteral("  ")));
}

QString Form4::sourceDirectory() const
{
    return Dir2->path();
}

void Form4::Command1_Click()
{
    if (Worker::busy())
        return;
    const QString backup = QDir(sourceDirectory()).filePath(DatabaseFileName);
    if (!shared::fileExists(backup)) {
        shared::showMessage(this, QStringLiteral("Skyfolio.mdb not found,Terminating restore"),
                            QStringLiteral("Not found"), ui::MessageIcon::Critical);
        return;
    }
    start(Running::Database, restoreDatabase(backup));
}

void Form4::start(Running running, Job job)
{
    running_ = running;
    copy_.start(std::move(job), running == Running::Pictures);
}

void Form4::jobFinished(const JobResult &result)
{
    if (result.failure) {
        ProgressBar2->hide();
        ui::MessageBoxes::show(this, failureMessage(Handler::PictureCopy, *result.failure));
        return;
    }
    if (running_ == Running::Database) {
        shared::showMessage(this, QStringLiteral("DataBase Restored"), QStringLiteral("Restored"),
                            ui::MessageIcon::Information);
        start(Running::Pictures, restorePictures(sourceDirectory()));
        return;
    }
    pictureSummary(result);
}

void Form4::pictureSummary(const JobResult &result)
{
    if (result.missing > 0)
        shared::showMessage(
            this,
            QString::number(result.missing) + QStringLiteral(" Pictures are not restored and ") +
                QString::number(result.total - result.missing) + QStringLiteral(" are restored"),
            QStringLiteral("Error"), ui::MessageIcon::Critical);
    else
        shared::showMessage(
            this, QString::number(result.total) + QStringLiteral(" Pictures are restored"),
            QStringLiteral("Restored"), ui::MessageIcon::Information);
    ProgressBar2->hide();
}

void Form4::Command2_Click()
{
    close();
}

} // namespace recovery
