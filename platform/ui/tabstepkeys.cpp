#include "tabstepkeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <utility>

namespace ui {

void addTabStepKeys(QWidget *window, const std::function<void(int direction)> &step)
{
    const std::pair<QKeySequence, int> steps[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), +1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), +1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto &[keys, direction] : steps) {
        auto *shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, window,
                         [step, direction = direction] { step(direction); });
    }
}

} // namespace ui
