#include "writeprogress.h"

#include "catalogue/store/undoablewrite.h"

#include <QProgressBar>

namespace catalogue {

void showWriteProgress(UndoableWrite &write, QProgressBar &bar)
{
    QObject::connect(&write, &UndoableWrite::running, &bar, [&bar] {
        bar.setRange(0, 0);
        bar.show();
    });
    QObject::connect(&write, &UndoableWrite::progressed, &bar, [&bar](qint64 done, qint64 total) {
        // Whole thousandths keep the range within an int.
        bar.setRange(0, 1000);
        bar.setValue(int(done * 1000 / std::max<qint64>(total, 1)));
    });
    QObject::connect(&write, &UndoableWrite::finished, &bar, &QProgressBar::hide);
}

} // namespace catalogue
