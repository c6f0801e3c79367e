#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;

namespace ui {

// The arrow keys step through a column of option buttons and choose the one they reach, or
// at either end the one with the focus, also when none is chosen yet (Qt only moves the
// focus then, so nothing seems to happen).
class ArrowChoice : public QObject
{
public:
    // The buttons in the order they are shown; the object belongs to the first one.
    explicit ArrowChoice(const QList<QAbstractButton *> &buttons);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAbstractButton *> buttons_;
};

} // namespace ui
