#pragma once

#include <functional>

class QWidget;

namespace ui {

// The keys of a tabbed window, wherever the focus is in window: Ctrl+Tab and Ctrl+PgDn call
// step with +1, Ctrl+Shift+Tab and Ctrl+PgUp with -1.
void addTabStepKeys(QWidget *window, const std::function<void(int direction)> &step);

} // namespace ui
