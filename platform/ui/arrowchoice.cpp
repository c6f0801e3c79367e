/*
 * Makes arrow keys choose among a group of buttons by filtering their key presses. Disabled and
 * hidden buttons are skipped, and the search stops at the ends without wrapping round.
 */
#include "arrowchoice.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace ui {

// The list must not be empty, as its first button becomes the parent.
ArrowChoice::ArrowChoice(const QList<QAbstractButton *> &buttons)
    : QObject(buttons.first()), buttons_(buttons)
{
    for (QAbstractButton *button : buttons_)
        button->installEventFilter(this);
}

bool ArrowChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    int step = 0;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    default:
        return false;
    }
    // The filter is installed on listed buttons only, so the cast and the index hold.
    const auto at = buttons_.indexOf(static_cast<QAbstractButton *>(watched));
    QAbstractButton *chosen = buttons_.at(at); // at either end the focused one
    for (auto next = at + step; next >= 0 && next < buttons_.size(); next += step) {
        if (buttons_.at(next)->isEnabled() && buttons_.at(next)->isVisible()) {
            chosen = buttons_.at(next);
            break;
        }
    }
    chosen->setFocus(Qt::OtherFocusReason);
    // A checked button is not clicked again, so its handlers do not run twice.
    if (!chosen->isChecked())
        chosen->click();
    return true;
}

} // namespace ui
