#include "undocommands.h"

#include "catalogue/store/cataloguesession.h"
#include "catalogue/windows/catalogueview.h"
#include "platform/db/recordset.h"
#include "platform/db/recordsource.h"
#include "platform/dbwidgets/datacontrol.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextDocument>

namespace catalogue {
namespace {

// The box has typing of its own that the key would take back or do again.
bool hasOwnUndo(const QObject *box, bool undoing)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return !line->isReadOnly() && (undoing ? line->isUndoAvailable() : line->isRedoAvailable());
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(box))
        return !text->isReadOnly() && (undoing ? text->document()->isUndoAvailable()
                                               : text->document()->isRedoAvailable());
    return false;
}

QAction *historyAction(QWidget &window, const QString &name, const QString &text,
                       const QKeySequence &key, const QString &tip)
{
    auto *action = new QAction(text, &window);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
    window.addAction(action);
    return action;
}

} // namespace

UndoCommands::UndoCommands(CatalogueSession &session, CatalogueView &view, QWidget &window)
    : QObject(&window), session_(session), view_(view), window_(window),
      undo_(historyAction(window, QStringLiteral("undoAction"), QStringLiteral("&Undo"),
                          QKeySequence(Qt::CTRL | Qt::Key_Z),
                          QStringLiteral("Takes back the last change of an entry"))),
      redo_(historyAction(window, QStringLiteral("redoAction"), QStringLiteral("R&edo"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                          QStringLiteral("Makes the change taken back again")))
{
    connect(undo_, &QAction::triggered, this,
            [this] { shared::guarded(&window_, [this] { undo(); }); });
    connect(redo_, &QAction::triggered, this,
            [this] { shared::guarded(&window_, [this] { redo(); }); });
    EntryHistory &history = session_.history();
    connect(&history, &EntryHistory::changed, this, [this, &history] {
        undo_->setEnabled(!history.busy());
        redo_->setEnabled(!history.busy());
    });
    connect(&history, &EntryHistory::finished, this, [this](const EntryHistory::Outcome &outcome) {
        shared::guarded(&window_, [&] { showOutcome(outcome); });
    });
    qApp->installEventFilter(this);
}

void UndoCommands::undo()
{
    start(true);
}

void UndoCommands::redo()
{
    start(false);
}

void UndoCommands::start(bool undoing)
{
    EntryHistory &history = session_.history();
    db::RecordSource &records = session_.records();
    db::Recordset *entries = records.recordset();
    if (history.busy() || !entries)
        return;
    const bool adding = entries->editMode() == db::Recordset::EditMode::AddNew;
    const qint64 position = entries->absolutePosition();
    const quint64 newest = history.newestStep();
    records.storePendingEdits();
    if (adding) {
        view_.refreshCounters(); // the New was counted before it was stored or dropped
        showPosition(position);
    }
    if (adding && undoing && history.newestStep() == newest)
        return; // a New with nothing typed is dropped: nothing else is taken back

    if (undoing ? !history.canUndo() : !history.canRedo()) {
        tell(undoing ? QStringLiteral("There is no change to undo.")
                     : QStringLiteral("There is no change to redo."));
        return;
    }
    positionBefore_ = entries->absolutePosition();
    asked_ = true;
    if (undoing)
        history.undo(records.databaseName());
    else
        history.redo(records.databaseName());
}

void UndoCommands::showOutcome(const EntryHistory::Outcome &outcome)
{
    const bool asked = std::exchange(asked_, false);
    if (outcome.error) {
        if (asked)
            shared::reportStoreError(&window_, *outcome.error);
        return;
    }
    session_.records().refresh();
    view_.refreshCounters(); // which goes to the first entry
    showEntry(outcome);
    tellSkipped(outcome);
}

// The entry the step touched, in its place; one it removed leaves the grid where it stood.
void UndoCommands::showEntry(const EntryHistory::Outcome &outcome)
{
    db::Recordset *entries = session_.records().recordset();
    if (!entries || entries->recordCount() == 0)
        return;
    for (const EntryChange &change : outcome.applied) {
        const bool kept = outcome.undone ? change.before.has_value() : change.after.has_value();
        if (kept && entries->moveToBookmark(change.rowId))
            return;
    }
    showPosition(positionBefore_);
}

void UndoCommands::showPosition(qint64 position)
{
    db::Recordset *entries = session_.records().recordset();
    if (position >= 0 && entries && entries->recordCount() > 0)
        entries->setAbsolutePosition(std::min(position, entries->recordCount() - 1));
}

void UndoCommands::tellSkipped(const EntryHistory::Outcome &outcome)
{
    const qsizetype skipped = qsizetype(outcome.skipped.size());
    if (skipped == 0)
        return;
    const QString done = outcome.undone ? QStringLiteral("undone") : QStringLiteral("redone");
    const QString text =
        skipped == 1
            ? QStringLiteral("An entry was changed by another program since; it is left as it "
                             "is and its change was not %1.")
                  .arg(done)
            : QStringLiteral("%1 entries were changed by another program since; they are left "
                             "as they are and their changes were not %2.")
                  .arg(skipped)
                  .arg(done);
    shared::showMessage(&window_, text, shared::ProgramTitle, ui::MessageIcon::Information);
}

void UndoCommands::tell(const QString &text)
{
    if (auto *main = qobject_cast<QMainWindow *>(&window_))
        main->statusBar()->showMessage(text, 4000);
}

// Ctrl+Z in a box with its own typing to take back is the box's; elsewhere it is the
// history's, which the box would otherwise take for itself.
bool UndoCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *box = qobject_cast<QWidget *>(watched);
    if (!box || !window_.isAncestorOf(box))
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    const bool undoing = pressed == undo_->shortcut();
    if (!undoing && pressed != redo_->shortcut())
        return false;
    return !hasOwnUndo(box, undoing);
}

} // namespace catalogue
