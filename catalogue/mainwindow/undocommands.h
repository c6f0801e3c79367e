#pragma once

#include "catalogue/store/entryhistory.h"

#include <QObject>

class QAction;
class QWidget;

namespace catalogue {

class CatalogueSession;
class CatalogueView;

// Undo and Redo of the changes of entries in the main window: Ctrl+Z and Ctrl+Shift+Z, the
// Edit Controls' buttons and the grid's pop-up menu. While the box with the keyboard has typing
// of its own to take back, the keys take that back; otherwise they act on the history. After
// each step the record source is read again and the entry it touched becomes current.
class UndoCommands : public QObject
{
    Q_OBJECT

public:
    UndoCommands(CatalogueSession &session, CatalogueView &view, QWidget &window);

    QAction *undoAction() const { return undo_; }
    QAction *redoAction() const { return redo_; }

    // What was typed is stored first, as a move would store it, and so is the first thing
    // taken back; a New with nothing typed is simply dropped.
    void undo();
    void redo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start(bool undoing);
    void showOutcome(const EntryHistory::Outcome &outcome);
    void showEntry(const EntryHistory::Outcome &outcome);
    void showPosition(qint64 position);
    void tellSkipped(const EntryHistory::Outcome &outcome);
    void tell(const QString &text);

    CatalogueSession &session_;
    CatalogueView &view_;
    QWidget &window_;
    QAction *undo_;
    QAction *redo_;
    bool asked_ = false;         // the step under way was asked for here
    qint64 positionBefore_ = -1; // where the grid stood when it was asked for
};

} // namespace catalogue
