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

constexpr int LinesListed = 15;

QString locatedText(const QString &directory, const QString &gap)
{
    return QStringLiteral("DataBase/Pictures in the directory ") + directory + gap +
           QStringLiteral("will be restored according the database picture entries");
}

// The first lines, and how many more there are.
QString listed(const QStringList &lines)
{
    QStringList shown = lines.mid(0, LinesListed);
    if (lines.size() > LinesListed)
        shown << QStringLiteral("and %1 more").arg(lines.size() - LinesListed);
    return shown.join(QLatin1Char('\n'));
}

QString question(const PicturePlan &plan)
{
    QStringList folders;
    int pictures = 0;
    for (auto it = plan.folders.cbegin(); it != plan.folders.cend(); ++it) {
        folders << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
        pictures += it.value();
    }
    QString text = pictures == 0
                       ? QStringLiteral("The catalogue will be replaced by the backup's; no "
                                        "picture of the backup will be restored.")
                       : QStringLiteral("The catalogue will be replaced by the backup's, and %1 "
                                        "pictures will be restored into these folders:\n")
                                 .arg(pictures) +
                             listed(folders);
    if (!plan.refused.isEmpty())
        text += QStringLiteral("\n\n%1 pictures of the backup are refused; the end message "
                               "lists them.")
                    .arg(plan.refused.size());
    return text + QStringLiteral("\n\nA file already there that differs is kept; the picture "
                                 "is restored beside it.\n\nGo on?");
}

// What the summary adds: the pictures refused, and those put beside a file that was kept.
QString details(const JobResult &result)
{
    QString text;
    if (!result.refused.isEmpty())
        text += QStringLiteral("\n\nRefused, as the backup cannot vouch for them:\n") +
                listed(result.refused);
    if (!result.keptBeside.isEmpty())
        text += QStringLiteral("\n\nA different file was already there and is kept:\n") +
                listed(result.keptBeside);
    return text;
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
    source_ = sourceDirectory();
    password_.clear();
    start(Running::Plan, planPictureRestore(source_, password_));
}

// Once, before anything is written: where the pictures go.
bool Form4::confirmed(const PicturePlan &plan)
{
    return ui::MessageBoxes::show(this, {question(plan), windowTitle(), ui::MessageIcon::Question,
                                         ui::MessageButtons::YesNo}) == ui::MessageAnswer::Yes;
}

void Form4::start(Running running, Job job)
{
    running_ = running;
    copy_.start(std::move(job), running == Running::Pictures);
}

void Form4::jobFinished(const JobResult &result)
{
    if (result.failure && needsPassword(*result.failure)) {
        if (const auto password = askPassword(this, *result.failure)) {
            password_ = *password;
            start(Running::Plan, planPictureRestore(source_, password_));
        }
        return;
    }
    if (result.failure) {
        ProgressBar2->hide();
        ui::MessageBoxes::show(this, failureMessage(Handler::PictureCopy, *result.failure));
        return;
    }
    switch (running_) {
    case Running::Plan:
        if (!confirmed(*result.plan))
            return;
        plan_ = result.plan;
        start(Running::Database, restoreDatabase(QDir(source_).filePath(DatabaseFileName),
                                                 password_, backupCatalogueShown(source_)));
        return;
    case Running::Database:
        shared::showMessage(this, QStringLiteral("DataBase Restored"), QStringLiteral("Restored"),
                            ui::MessageIcon::Information);
        start(Running::Pictures, restorePictures(plan_));
        return;
    case Running::Pictures:
        pictureSummary(result);
        return;
    }
}

void Form4::pictureSummary(const JobResult &result)
{
    if (result.missing > 0)
        shared::showMessage(this,
                            QString::number(result.missing) +
                                QStringLiteral(" Pictures are not restored and ") +
                                QString::number(result.total - result.missing) +
                                QStringLiteral(" are restored") + details(result),
                            QStringLiteral("Error"), ui::MessageIcon::Critical);
    else
        shared::showMessage(this,
                            QString::number(result.total) +
                                QStringLiteral(" Pictures are restored") + details(result),
                            QStringLiteral("Restored"), ui::MessageIcon::Information);
    ProgressBar2->hide();
}

void Form4::Command2_Click()
{
    close();
}

} // namespace recovery
