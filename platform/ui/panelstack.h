#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace ui {

// Panels that lie on top of each other in one area. Only the frontmost shown panel can be
// reached: the shown panels under it are disabled, so neither Tab nor a key press lands in
// boxes the user cannot see. Follows the panels' own showing and hiding.
class PanelStack : public QObject
{
public:
    // The panels from the bottom of the stack to its top.
    PanelStack(QList<QWidget *> bottomToTop, QObject *parent);

    // The frontmost panel shown, or null.
    QWidget *front() const;
    // Gives the focus to the first control of the front panel that the user can reach.
    void focusFront() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void disableCovered();

    QList<QWidget *> panels_;
};

// The first control within the widget (itself included) that Tab can reach, or null.
QWidget *firstReachableControl(QWidget *within);

} // namespace ui
