#include "form4.h"

#include "copyjobs.h"
#include "failuremessages.h"
#include "globals.h"
#include "platform/ui/directorylistbox.h"
#include "platform/ui/drivelistbox.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"
#include "windowlayout.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace recovery {
namespace {

// Keeps message boxes to a readable height: of 20 lines, 15 are shown, followed by "and 5 more".
constexpr int LinesListed = 15;

// gap is the space between the directory and the rest of the sentence; the callers pass one or two
// blanks.
QString locatedText(const QString &directory, const QString &gap)
{
    return QStringLiteral("DataBase/Pictures in the directory ") + directory + gap +
           QStringLiteral("will be restored according the database picture entries");
}

// The first lines, and how many more there are.
QString listed(const QStringList &lines)
{
    // mid() copes with shorter lists, and exactly 15 lines are shown in full without a closing
    // count.
    QStringList shown = lines.mid(0, LinesListed);
    if (lines.size() > LinesListed)
        shown << QStringLiteral("and %1 more").arg(lines.size() - LinesListed);
    return shown.join(QLatin1Char('\n'));
}

// plan.folders maps a folder to its number of pictures. Two folders with 3 and 2 pictures give two
// lines and a total of 5.
QString question(const PicturePlan &plan)
{
    QStringList folders;
    int pictures = 0;
    for (auto it = plan.folders.cbegin(); it != plan.folders.cend(); ++it) {
        folders << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
        pictures += it.value();
    }
    // Even with no picture to restore the question is asked, because the catalogue is still
    // replaced.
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

// What the summary adds: the pictures put beside a file that was kept. Those not restored
// come as its list.
QString details(const JobResult &result)
{
    if (result.keptBeside.isEmpty())
        return {};
    return QStringLiteral("\n\nA different file was already there and is kept:\n") +
           listed(result.keptBeside);
}

// total includes the missing pictures: 10 in total with 4 missing reads as 4 not restored and 6
// restored.
QString restoredCount(const JobResult &result)
{
    const QString count =
        result.missing == 0
            ? QString::number(result.total) + QStringLiteral(" Pictures are restored")
            : QString::number(result.missing) + QStringLiteral(" Pictures are not restored and ") +
                  QString::number(result.total - result.missing) + QStringLiteral(" are restored");
    return count + details(result);
}

} // namespace

// Label4 is named in the list given to CopyWindow and is not created here. In the button's caption
// the doubled ampersand shows as one, while the single one marks the shortcut key.
Form4::Form4(QWidget *parent)
    : CopyWindow({"Drive2", "Dir2", "ProgressBar2", "Label4", 201}, parent),
      Label1(named(new QLabel(QStringLiteral("Label1"), this), "Label1")),
      Command2(named(new QPushButton(QStringLiteral("&Cancel"), this), "Command2", {73, 25})),
      Command1(named(new QPushButton(QStringLiteral("&Restore DataBase && Pictures"), this),
                     "Command1", {169, 25})),
      Label2(named(new QLabel(QStringLiteral("DataBase/ Pictures located in the directory:"), this),
                   "Label2"))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Restore DataBase & Pictures according to Database entries"));
    bold(Label1)->hide();
    Label4->setText(QStringLiteral("Label4"));
    Label4->hide();
    Label2->setWordWrap(true);
    mayBeLong(Label1);
    mayBeLong(Label2);
    placeControls();
    openCentred(this, {639, 310});
    setTabOrder(Command1, Drive2);
    setTabOrder(Drive2, Dir2);
    setTabOrder(Dir2, Command2);

    connect(Drive2, &ui::DriveListBox::driveChanged, this, &Form4::Drive2_Change);
    connect(Dir2, &ui::DirectoryListBox::pathChanged, this, &Form4::Dir2_Change);
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
}

Form4::~Form4() = default;

// The drive on the left, the directory tree (which takes any extra room) on the right; below
// them the progress, the buttons at the right edge and what will be restored from where.
void Form4::placeControls()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(23);
    grid->setVerticalSpacing(8);
    grid->addWidget(Drive2, 0, 0);
    grid->addWidget(Label1, 1, 0, Qt::AlignTop);
    // The tree spans the rows of the drive list and Label1.
    grid->addWidget(Dir2, 0, 1, 2, 1);
    grid->addWidget(ProgressBar2, 2, 0, 1, 2);
    grid->addWidget(Label4, 3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->addWidget(Label2, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
}

void Form4::Form_Load()
{
    {
        const QSignalBlocker blocker(Dir2);
        Dir2->setRoot(Drive2->drive());
    }
    Label1->hide();
    const QString drive = Drive2->currentText();
    Label1->setText(drive);
    Label2->setText(locatedText(drive, QStringLiteral(" ")));
    openAtLastBackup();
}

void Form4::Drive2_Change()
{
    followDrive();
}

// Label1 takes the new path but stays hidden; the visible text is the sentence in Label2.
void Form4::Dir2_Change()
{
    const QString directory = QDir::toNativeSeparators(chosenDirectory());
    Label1->setText(directory);
    Label1->hide();
    Label2->setText(locatedText(directory, QStringLiteral("  ")));
}

void Form4::Command1_Click()
{
    if (Worker::busy())
        return;
    const QString backup = QDir(chosenDirectory()).filePath(DatabaseFileName);
    // Checked before any run starts, so a directory without a catalogue file is turned down at
    // once.
    if (!shared::fileExists(backup)) {
        shared::showMessage(this, QStringLiteral("Skyfolio.mdb not found,Terminating restore"),
                            QStringLiteral("Not found"), ui::MessageIcon::Critical);
        return;
    }
    // All three runs use this directory, even if the user moves to another one in the tree
    // meanwhile.
    source_ = chosenDirectory();
    // A password given for an earlier backup must not be carried over to this one.
    password_.clear();
    start(Running::Plan, planPictureRestore(source_, password_));
}

// Once, before anything is written: where the pictures go.
bool Form4::confirmed(const PicturePlan &plan)
{
    // Any answer other than Yes counts as a refusal.
    return ui::MessageBoxes::show(this, {question(plan), windowTitle(), ui::MessageIcon::Question,
                                         ui::MessageButtons::YesNo}) == ui::MessageAnswer::Yes;
}

void Form4::blockActions(bool running)
{
    Command1->setEnabled(!running);
}

void Form4::retryWithPassword(const QString &password)
{
    // Kept in the member because the catalogue run needs it again after the plan. A retry begins
    // with the plan, whichever run asked for the password.
    password_ = password;
    start(Running::Plan, planPictureRestore(source_, password_));
}

// All three runs report through the picture table, unlike Form3, which picks the table by run.
void Form4::copyFailed(const Failure &failure)
{
    ProgressBar2->hide();
    ui::MessageBoxes::show(this, failureMessage(Handler::PictureCopy, failure));
}

// Each step starts the next: the catalogue once the plan is confirmed, then the pictures.
void Form4::copyDone(const JobResult &result)
{
    // After a No, running() is still Plan, so neither of the other branches applies and the
    // sequence ends. The else-if chain also keeps one call from going on to test the value that
    // start() has just been given.
    if (running() == Running::Plan && confirmed(*result.plan)) {
        // Kept because the catalogue run comes in between and delivers a result of its own before
        // the pictures need the plan.
        plan_ = result.plan;
        start(Running::Restore, restoreDatabase(QDir(source_).filePath(DatabaseFileName), password_,
                                                backupCatalogueShown(source_)));
    } else if (running() == Running::Restore) {
        announceRestored();
        start(Running::Pictures, restorePictures(plan_));
    } else if (running() == Running::Pictures) {
        pictureSummary(result, restoredCount(result), QStringLiteral("Restored"));
    }
}

void Form4::Command2_Click()
{
    close();
}

} // namespace recovery
