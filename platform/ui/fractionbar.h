#pragma once

#include <QtGlobal>
#include <functional>

class QProgressBar;

namespace ui {

// Shows done of total on the bar in whole thousandths, which keep its range within an int
// whatever the count; a total of none shows it full.
void showFraction(QProgressBar &bar, qint64 done, qint64 total);

// showFraction for a worker to call: the bar is set on its own thread, and not at all once
// it is gone.
std::function<void(qint64 done, qint64 total)> fractionReporter(QProgressBar *bar);

} // namespace ui
