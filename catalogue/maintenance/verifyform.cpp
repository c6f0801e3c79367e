#include "verifyform.h"

#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/windows/catalogueview.h"
#include "listoutput.h"
#include "platform/db/recordset.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/fractionbar.h"
#include "platform/ui/linelist.h"
#include "platform/ui/lineprinter.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/screenfit.h"
#include "shared/errorboundary.h"
#include "shared/programdirectory.h"
#include "shared/savelines.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {

using ui::button;
using ui::label;
using ui::named;

Verifyform::Verifyform(CatalogueView &view, CatalogueSession &session, QWidget *owner)
    : ui::ModelessDialog(owner), view_(view), session_(session), printer_(new ui::LinePrinter(this))
{
    setObjectName(QStringLiteral("Verifyform"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Verify Broken JPG links"));
    Label1 = label(QStringLiteral("Label1"),
                   QStringLiteral("Below you will find Picture links which are available in your "
                                  "Database but not available on Disk"));
    Label1->setWordWrap(true);
    List1 = named(new ui::LineList, QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Broken links"));
    Moment =
        label(QStringLiteral("Moment"), QStringLiteral("One Moment Please....May take a while"));
    Moment->hide();
    Progress = named(new QProgressBar, QStringLiteral("Progress"));
    Progress->hide();
    Command1 =
        button(QStringLiteral("Command1"), QStringLiteral("&Execute Verify Broken JPG-links"));
    CancelCMD = button(QStringLiteral("CancelCMD"), QStringLiteral("C&ancel"));
    CancelCMD->hide();
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("&Print"));
    SaveCMD = button(QStringLiteral("SaveCMD"), QStringLiteral("&Save List..."));
    FindCMD = button(QStringLiteral("FindCMD"), QStringLiteral("&Find moved pictures…"));
    // There is nothing to look for until a walk has put keys into keys_; walkDone() enables it
    // then.
    FindCMD->setEnabled(false);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Close"));

    auto *notice = new QHBoxLayout;
    notice->addWidget(Moment);
    notice->addWidget(Progress, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(CancelCMD);
    buttons->addWidget(FindCMD);
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(SaveCMD);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(List1, 1);
    layout->addLayout(notice);
    layout->addLayout(buttons);
    resize(ui::firstSizeOnScreen(this, QSize(620, 460)));

    using shared::connectGuarded;
    connectGuarded(Command1, &QPushButton::clicked, this, &Verifyform::Command1_Click);
    connectGuarded(Command3, &QPushButton::clicked, this, &Verifyform::Command3_Click);
    connectGuarded(Command2, &QPushButton::clicked, this, &Verifyform::Command2_Click);
    connectGuarded(CancelCMD, &QPushButton::clicked, this, &Verifyform::CancelCMD_Click);
    connectGuarded(SaveCMD, &QPushButton::clicked, this, &Verifyform::SaveCMD_Click);
    connectGuarded(FindCMD, &QPushButton::clicked, this, &Verifyform::FindCMD_Click);
    connectGuarded(&walk_, &QFutureWatcher<WalkOutcome>::finished, this, &Verifyform::walkDone);
    connect(printer_, &ui::LinePrinter::finished, this,
            [this](ui::LinePrinter::Outcome outcome, const QString &reason) {
                // Cancel serves the walk and the print alike, so it stays visible when a print
                // ends while a walk still runs.
                CancelCMD->setVisible(busy());
                reportPrintOutcome(this, outcome, reason);
                emit printFinished();
            });
}

Verifyform::~Verifyform()
{
    // The window can also be deleted without a close event. The wait has to come here, while
    // cancel_ and walk_ still exist for the worker.
    stopWork();
}

bool Verifyform::busy() const
{
    return walk_.isRunning() || printer_->busy();
}

void Verifyform::Command1_Click()
{
    const db::Recordset *current = session_.recordset();
    // A second walk would share cancel_ and keys_ with the first, so a running one is left to
    // finish.
    if (!current || current->recordCount() == 0 || walk_.isRunning())
        return;
    {
        ui::Hourglass hourglass;
        // When the query fails the handler stops before anything is cleared, so the last walk's
        // list and keys stay usable.
        if (!session_.run(CatalogueQuery::allRecords()))
            return;
    }
    List1->clear();
    keys_.clear();
    BrokenLinks = 0;
    FindCMD->setEnabled(false);
    Command1->hide();
    Moment->show();
    // A range of 0 to 0 makes the bar show plain activity until the first batch brings a total.
    Progress->setRange(0, 0);
    Progress->show();
    CancelCMD->show();
    // An earlier Cancel, even one meant for a print, leaves the flag set; it must be reset before
    // the worker starts or the new walk would begin cancelled.
    cancel_ = false;
    const QString path = shared::ProgramDirectory::dataFilePath(CatalogueFileName);
    // The inner lambda runs on the worker, so invokeMethod() queues take() to the window's thread.
    // These calls are posted ahead of the watcher's finished event, so the last batch is in the
    // list before walkDone() runs.
    walk_.setFuture(QtConcurrent::run([this, path] {
        return walkBrokenLinks(path, cancel_, [this](WalkProgress progress) {
            QMetaObject::invokeMethod(this, [this, progress] { take(progress); });
        });
    }));
}

void Verifyform::take(const WalkProgress &progress)
{
    QStringList lines;
    for (const BrokenLink &link : progress.found) {
        keys_.push_back(link.key);
        lines += link.lines;
    }
    BrokenLinks += qint64(progress.found.size());
    List1->append(lines);
    ui::showFraction(*Progress, progress.done, progress.total);
}

void Verifyform::walkDone()
{
    const WalkOutcome outcome = walk_.result();
    Command1->show();
    Moment->hide();
    Progress->hide();
    CancelCMD->setVisible(busy());
    // A cancelled or failed walk keeps the keys found so far, and these can already be searched
    // for.
    FindCMD->setEnabled(!keys_.empty());
    if (outcome.error) {
        shared::reportStoreError(this, *outcome.error);
    } else {
        setWindowTitle(QStringLiteral("Total broken links ") + QString::number(BrokenLinks) +
                       (outcome.cancelled ? QStringLiteral(" (cancelled: not every entry was "
                                                           "checked)")
                                          : QString()));
    }
    showWholeCatalogue();
    emit walkFinished();
}

void Verifyform::showWholeCatalogue()
{
    ui::Hourglass hourglass;
    if (session_.run(CatalogueQuery::allRecords()))
        view_.refreshCounters();
}

void Verifyform::FindCMD_Click()
{
    if (keys_.empty() || walk_.isRunning())
        return;
    const QString folder = ui::FileDialogs::chooseFolder(
        this, QStringLiteral("Folder to search for the moved pictures"));
    if (folder.isEmpty())
        return;
    if (movedPictures_)
        movedPictures_->close();
    movedPictures_ = new MovedPicturesForm(
        shared::ProgramDirectory::dataFilePath(CatalogueFileName), session_.history(), keys_,
        folder, [this] { showWholeCatalogue(); }, this);
    movedPictures_->show();
}

void Verifyform::Command3_Click()
{
    printList(*this, *printer_, List1->lines(), *CancelCMD);
}

void Verifyform::Command2_Click()
{
    close();
}

void Verifyform::CancelCMD_Click()
{
    cancel_ = true;
    printer_->cancel();
}

void Verifyform::SaveCMD_Click()
{
    shared::saveLinesAs(this, List1->lines());
}

// A walk or a print stops when the window goes; nothing of it reaches the main window then.
void Verifyform::stopWork()
{
    // The flag is set before the wait, which would otherwise last for the rest of the walk.
    // Disconnecting first keeps walkDone() from running in a window that is closing. When no walk
    // is running, the wait returns at once.
    cancel_ = true;
    printer_->cancel();
    walk_.disconnect(this);
    walk_.waitForFinished();
}

void Verifyform::closeEvent(QCloseEvent *event)
{
    stopWork();
    ui::ModelessDialog::closeEvent(event);
}

} // namespace catalogue
