#include "form1.h"

#include "copyjobs.h"
#include "diskette.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "globals.h"
#include "platform/db/lockfile.h"
#include "platform/files/fileerror.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/windowplaces.h"
#include "platform/ui/wrappingbutton.h"
#include "shared/messages.h"
#include "shared/msgboxr.h"
#include "shared/programdirectory.h"
#include "windowlayout.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace recovery {
namespace {

const QString DisketteFile = QStringLiteral("skyfolio.mdb");
const QString DisketteCopyShown = QStringLiteral("Skyfolio.mdb on the diskette");

// Diskette file systems ignore letter case: any spelling of the name is the copy, the exact
// one first.
QString disketteCopy()
{
    const QDir diskette(disketteDirectory());
    if (shared::fileExists(diskette.filePath(DisketteFile)))
        return diskette.filePath(DisketteFile);
    // Reached only when the exact spelling is absent. If the diskette holds SKYFOLIO.MDB, that
    // path is returned, so a backup writes to the existing name and a restore finds it.
    for (const QString &name : diskette.entryList(QDir::Files)) {
        if (name.compare(DisketteFile, Qt::CaseInsensitive) == 0)
            return diskette.filePath(name);
    }
    // No spelling was found: a backup creates the file under this name, and a restore is given a
    // path that does not exist.
    return diskette.filePath(DisketteFile);
}

} // namespace

Form1::Form1(QWidget *parent)
    : QMainWindow(parent), central_(new QWidget),
      Frame1(new QGroupBox(QStringLiteral("Backup"), central_)),
      Frame2(new QGroupBox(QStringLiteral("Restore"), central_)),
      Command1(makeButton(Frame1, "Command1", QStringLiteral("&Copy Database to diskette"))),
      Command2(makeButton(Frame2, "Command2", QStringLiteral("&Restore Database from diskette"))),
      Command3(makeButton(central_, "Command3", QStringLiteral("C&ancel"))),
      Command4(makeButton(Frame1, "Command4",
                          QStringLiteral("Copy &Database/pictures to any location"))),
      Command5(
          makeButton(Frame2, "Command5", QStringLiteral("Re&store Database from any location"))),
      Command6(
          makeButton(Frame2, "Command6",
                     QStringLiteral("Restore &pictures according to database entries + database")))
{
    ui::WindowPlaces::remember(this);
    setObjectName(QStringLiteral("Form1"));
    setCentralWidget(central_);
    setWindowTitle(QStringLiteral("Recovery Utility Skyfolio-Version (RUX 2.2)"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Command3->setMinimumWidth(185);
    placeControls();
    openCentred(this, {518, 296});
    setTabOrder(Command3, Frame1);
    setTabOrder(Frame1, Command4);
    setTabOrder(Command4, Command1);
    setTabOrder(Command1, Frame2);
    setTabOrder(Frame2, Command5);
    setTabOrder(Command5, Command2);
    setTabOrder(Command2, Command6);

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(&watcher_, &QFutureWatcherBase::progressValueChanged, this, [this](int value) {
        if (Form2_)
            Form2_->setProgress(value);
    });
    connect(&watcher_, &QFutureWatcherBase::finished, this, [this] {
        if (watcher_.future().resultCount() == 0)
            return;
        const JobResult result = watcher_.result();
        if (result.failure)
            disketteCopyFailed(*result.failure);
        else
            disketteCopyDone();
    });
}

// Defined here, not in the header, because destroying hourglass_ needs the complete ui::Hourglass
// type.
Form1::~Form1() = default;

// The captions wrap: a button is as wide as the window leaves it, down to its drawn size.
QPushButton *Form1::makeButton(QWidget *frame, const char *name, const QString &caption)
{
    auto *button = new ui::WrappingButton(caption, frame);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(209, 41);
    // Ignored drops the caption's own width from the layout's reckoning, so a long caption wraps
    // instead of widening the window; the minimum of 209 still holds.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return button;
}

// Backup on the left, restore on the right, each button under the one before; Cancel below
// both, in the middle. The frames share the width; extra height stays below them.
void Form1::placeControls()
{
    for (QGroupBox *frame : {Frame1, Frame2}) {
        // A layout built with the frame as parent becomes that frame's layout, which the layout()
        // calls below rely on.
        auto *buttons = new QVBoxLayout(frame);
        buttons->setContentsMargins(15, 9, 15, 9);
        buttons->setSpacing(15);
    }
    Frame1->layout()->addWidget(Command1);
    Frame1->layout()->addWidget(Command4);
    Frame2->layout()->addWidget(Command2);
    Frame2->layout()->addWidget(Command5);
    Frame2->layout()->addWidget(Command6);

    auto *grid = new QGridLayout(central_);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(15);
    grid->addWidget(Frame1, 0, 0, Qt::AlignTop);
    grid->addWidget(Frame2, 0, 1, Qt::AlignTop);
    grid->addWidget(Command3, 1, 0, 1, 2, Qt::AlignHCenter | Qt::AlignTop);
    // Equal stretch gives both frames the same width: a window 518 wide loses 16 to margins and 15
    // to spacing, which leaves about 243 for each.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
}

// No lock file, or a stale one that could be removed, gives true. The stale test is reached only
// when a lock file exists.
bool Form1::Form_Load()
{
    // The lock file stands beside the catalogue, wherever Recovery was started from. One that
    // a crashed Skyfolio left behind goes, by the rule Skyfolio's own start uses.
    if (shared::fileExists(db::LockHandle::lockFilePath(programDatabase())) &&
        !db::LockHandle::removeIfStale(programDatabase())) {
        shared::showMessage(
            nullptr,
            QStringLiteral(
                "Recovery Utility can not be used, because Skyfolio software is running."),
            QStringLiteral("Recovery Utility"), ui::MessageIcon::Critical);
        return false;
    }
    return true;
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Form_Unload: every window goes with the main window.
    if (Form3_)
        Form3_->close();
    if (Form4_)
        Form4_->close();
    event->accept();
}

void Form1::Command1_Click()
{
    // The lambda's body runs with the job, not at the click, so the diskette is checked and its
    // file name looked up only then. saveDatabase returns a job that is called at once with the
    // same promise, so its progress and result count as this job's.
    runDisketteCopy(QStringLiteral("Backup from DataBase to Diskette in progress..."),
                    Handler::DisketteBackup, [](QPromise<JobResult> &promise) {
                        requireDiskette();
                        return saveDatabase(disketteCopy())(promise);
                    });
}

void Form1::Command2_Click()
{
    // Tested before the question, so that the user is not asked to confirm a restore that could
    // not start.
    if (Worker::busy())
        return;
    if (shared::MsgBoxR::ask(shared::RestoreDatabaseTexts, globals().Answer, this) !=
        shared::Answer::Yes)
        return;
    restoreFromDiskette({});
}

void Form1::restoreFromDiskette(const QString &password)
{
    // The password is captured by value because the job outlives this call. The first try passes
    // an empty one; a later try brings what the user typed.
    runDisketteCopy(QStringLiteral("Restoring DataBase from Diskette in progress..."),
                    Handler::DisketteRestore, [password](QPromise<JobResult> &promise) {
                        requireDiskette();
                        return restoreDatabase(disketteCopy(), password,
                                               DisketteCopyShown)(promise);
                    });
}

void Form1::Command3_Click()
{
    close();
}

void Form1::Command4_Click()
{
    openForm3(CopyMode::Save);
}

void Form1::Command5_Click()
{
    openForm3(CopyMode::Restore);
}

void Form1::Command6_Click()
{
    // Created and loaded only when there is none, so a window that still exists comes back with
    // its earlier choices.
    if (!Form4_) {
        Form4_ = new Form4(this);
        Form4_->Form_Load();
    }
    Form4_->show();
    Form4_->raise();
}

void Form1::openForm3(CopyMode mode)
{
    // The window is made for one mode; a busy one stays as it is.
    if (Form3_ && Form3_->isBusy()) {
        Form3_->raise();
        return;
    }
    // The mode is fixed at construction, so an idle window is replaced even when the mode is the
    // same. Deleting a null pointer does nothing, which covers the first opening.
    delete Form3_;
    Form3_ = new Form3(mode, this);
    Form3_->Form_Load();
    Form3_->show();
}

void Form1::runDisketteCopy(const QString &caption, Handler handler, Job job)
{
    if (Worker::busy())
        return;
    handler_ = handler;
    // Set before the clip is opened, so that a failure there is reported for the clip and not for
    // the database.
    globals().CopyStage = DisketteStep::Clip;
    Form2_ = new Form2(this);
    // Closing the window also destroys it, and Form2_ then turns null by itself.
    Form2_->setAttribute(Qt::WA_DeleteOnClose);
    Form2_->setWindowTitle(caption);
    Form2_->show();
    try {
        Form2_->playClip(shared::ProgramDirectory::resourceFilePath(QStringLiteral("1.avi")));
    } catch (const files::FileError &error) {
        // A clip that cannot be played ends the run through the usual failure path, before any job
        // has started.
        disketteCopyFailed({error.number(), error.description(), {}});
        return;
    }
    // Paints the window at once instead of waiting for the event loop.
    Form2_->repaint();
    globals().CopyStage = DisketteStep::Database;
    setCopying(true);
    watcher_.setFuture(Worker::start(std::move(job)));
}

// The copy no longer blocks the window, so its buttons wait until the copy ends.
void Form1::setCopying(bool copying)
{
    // Command3 lies outside both frames and so stays usable during a copy.
    Frame1->setEnabled(!copying);
    Frame2->setEnabled(!copying);
    if (copying)
        hourglass_ = std::make_unique<ui::Hourglass>();
    else
        hourglass_.reset();
}

// The progress window closes before the message appears, and the buttons are freed only after
// showMessage returns.
void Form1::disketteCopyDone()
{
    if (Form2_)
        Form2_->close();
    const QString text =
        handler_ == Handler::DisketteBackup
            ? QStringLiteral("DatabaseRecovery diskette has been created successfully")
            : QStringLiteral("Database has been restored successfully");
    shared::showMessage(this, text, QStringLiteral("Diskette"), ui::MessageIcon::Information);
    setCopying(false);
}

// A missing password is treated as a question, not an error: no failure message, but the window is
// closed and the buttons are freed first. The answer then starts a whole new run, whose own
// failure arrives here again. A cancelled prompt ends the restore quietly.
void Form1::disketteCopyFailed(const Failure &failure)
{
    if (!needsPassword(failure))
        ui::MessageBoxes::show(this, failureMessage(handler_, failure, globals().CopyStage));
    setCopying(false);
    if (Form2_)
        Form2_->close();
    if (!needsPassword(failure))
        return;
    if (const auto password = askPassword(this, failure))
        restoreFromDiskette(*password);
}

} // namespace recovery
