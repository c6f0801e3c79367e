#include "deleteform.h"

#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/windows/catalogueview.h"
#include "cleanup.h"
#include "platform/db/recordset.h"
#include "platform/ui/mousepointer.h"
#include "platform/ui/namedwidgets.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {

using ui::button;
using ui::label;
using ui::named;

DeleteForm::DeleteForm(CatalogueView &view, CatalogueSession &session, QWidget *owner)
    : ui::ModelessDialog(owner), view_(view), session_(session)
{
    setObjectName(QStringLiteral("DeleteForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Cleanup DataBase"));
    Label1 = label(QStringLiteral("Label1"),
                   QStringLiteral("Are you sure you want to Cleanup the ENTIRE DATABASE\n"
                                  "so that all records will be deleted ?"));
    Check1 = named(new QCheckBox(QStringLiteral("Yes I am SURE !!!!!")), QStringLiteral("Check1"));
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Cleanup Database &Now"));
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Close"));
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("CLEANING...."));
    QFont big = Label2->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    Label2->setFont(big);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch();
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(Label1);
    layout->addWidget(Check1);
    layout->addWidget(Label2, 1);
    layout->addLayout(buttons);
    setMinimumSize(420, 170);

    using shared::connectGuarded;
    connectGuarded(Command1, &QPushButton::clicked, this, &DeleteForm::Command1_Click);
    connectGuarded(Command2, &QPushButton::clicked, this, &DeleteForm::Command2_Click);
    connectGuarded(&cleanup_, &QFutureWatcher<std::optional<db::DbError>>::finished, this,
                   &DeleteForm::cleanupDone);
}

// Destruction through the owner brings no close event, so the wait is repeated here; it returns at
// once when nothing runs.
DeleteForm::~DeleteForm()
{
    cleanup_.waitForFinished();
}

// Swaps the question and its buttons for the "CLEANING...." text, or back again; the two are not
// shown together.
void DeleteForm::showControls(bool show)
{
    for (QWidget *control : std::initializer_list<QWidget *>{Label1, Check1, Command1, Command2})
        control->setVisible(show);
    Label2->setVisible(!show);
}

void DeleteForm::Command1_Click()
{
    if (!Check1->isChecked() || busy())
        return;
    showControls(false);
    // The query below blocks this thread, so without an immediate repaint the changed window would
    // not be drawn until it returned.
    repaint();
    {
        ui::Hourglass hourglass;
        if (!session_.run(CatalogueQuery::allRecords())) {
            showControls(true);
            return;
        }
    }
    const db::Recordset *entries = session_.recordset();
    if (!entries || entries->recordCount() == 0) {
        // Nothing to delete: the window is as it was opened, ready to close or to try again.
        Check1->setChecked(false);
        showControls(true);
        return;
    }
    // The worker captures a copy of the path and nothing else, so it touches neither widgets nor
    // the session, which stay with the window's thread.
    const QString path = shared::ProgramDirectory::dataFilePath(CatalogueFileName);
    cleanup_.setFuture(QtConcurrent::run([path]() -> std::optional<db::DbError> {
        // A database error travels back as an ordinary value, with nullopt meaning success, so
        // showOutcome can read result() without catching a DbError.
        try {
            emptyCatalogue(path);
            return std::nullopt;
        } catch (const db::DbError &error) {
            return error;
        }
    }));
}

void DeleteForm::cleanupDone()
{
    if (showOutcome())
        close();
}

// The main window follows the table; true when the catalogue was emptied.
bool DeleteForm::showOutcome()
{
    const std::optional<db::DbError> failure = cleanup_.result();
    if (failure) {
        showControls(true);
        shared::showMessage(this,
                            QStringLiteral("The DataBase could not be cleaned up; every record "
                                           "is kept.\n") +
                                shared::errorText(failure->number(), failure->description()),
                            shared::ProgramTitle, ui::MessageIcon::Exclamation);
        // Emitted on failure as well, so a listener learns that the run is over, not that it
        // succeeded.
        emit cleanupFinished();
        return false;
    }
    {
        ui::Hourglass hourglass;
        // If this query fails, the counters and position text stay as they are, yet the function
        // still returns true, because the deletion itself went through.
        if (session_.run(CatalogueQuery::allRecords())) {
            view_.refreshCounters();
            view_.clearPositionText();
        }
    }
    emit cleanupFinished();
    return true;
}

void DeleteForm::Command2_Click()
{
    close();
}

// The deletion cannot be stopped half-way (that is what the transaction is for); closing
// waits for it, and the main window still shows what is left.
void DeleteForm::closeEvent(QCloseEvent *event)
{
    // Disconnecting comes before the wait so that cleanupDone cannot run as well, which would
    // report the outcome a second time and call close() again. A failure is still shown, but the
    // window closes regardless.
    if (busy()) {
        cleanup_.disconnect(this);
        cleanup_.waitForFinished();
        showOutcome();
    }
    ui::ModelessDialog::closeEvent(event);
}

} // namespace catalogue
