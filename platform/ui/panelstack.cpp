/*
 * Keeps covered panels from taking input. Showing or hiding a panel sends an event through
 * eventFilter(), upon which disableCovered() asks front() for the top panel and sets the enabled
 * state of them all again.
 */
#include "panelstack.h"

#include <QEvent>
#include <QWidget>
#include <ranges>

namespace ui {

PanelStack::PanelStack(QList<QWidget *> bottomToTop, QObject *parent)
    : QObject(parent), panels_(std::move(bottomToTop))
{
    for (QWidget *panel : std::as_const(panels_))
        panel->installEventFilter(this);
    disableCovered();
}

QWidget *PanelStack::front() const
{
    for (QWidget *panel : std::views::reverse(panels_)) {
        // Asked relative to the parent, so the answer holds even while the window itself is
        // hidden.
        if (panel->isVisibleTo(panel->parentWidget()))
            return panel;
    }
    return nullptr;
}

void PanelStack::focusFront() const
{
    if (QWidget *control = firstReachableControl(front()))
        control->setFocus(Qt::OtherFocusReason);
}

bool PanelStack::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        disableCovered();
    return QObject::eventFilter(watched, event);
}

void PanelStack::disableCovered()
{
    QWidget *top = front();
    // With A and B shown and C hidden on top, B is front: A is disabled, B and C are enabled.
    for (QWidget *panel : std::as_const(panels_))
        panel->setEnabled(panel == top || !panel->isVisibleTo(panel->parentWidget()));
}

QWidget *firstReachableControl(QWidget *within)
{
    if (!within)
        return nullptr;
    const auto reachable = [within](QWidget *w) {
        return (w == within || within->isAncestorOf(w)) && w->isVisibleTo(within->window()) &&
               w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget *w = within;
    // The focus chain is a ring through the whole window, so the walk also meets widgets outside
    // within, which reachable() rejects, and ends back at its start.
    do {
        if (reachable(w))
            return w;
        w = w->nextInFocusChain();
    } while (w && w != within);
    return nullptr;
}

} // namespace ui
