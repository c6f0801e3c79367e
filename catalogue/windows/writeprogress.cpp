#include "writeprogress.h"

#include "catalogue/store/undoablewrite.h"
#include "platform/ui/fractionbar.h"

#include <QProgressBar>

namespace catalogue {

void showWriteProgress(UndoableWrite &write, QProgressBar &bar)
{
    QObject::connect(&write, &UndoableWrite::running, &bar, [&bar] {
        bar.setRange(0, 0);
        bar.show();
    });
    QObject::connect(&write, &UndoableWrite::progressed, &bar,
                     [&bar](qint64 done, qint64 total) { ui::showFraction(bar, done, total); });
    QObject::connect(&write, &UndoableWrite::finished, &bar, &QProgressBar::hide);
}

} // namespace catalogue
