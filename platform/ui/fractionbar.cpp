#include "fractionbar.h"

#include <QPointer>
#include <QProgressBar>
#include <algorithm>

namespace ui {

void showFraction(QProgressBar &bar, qint64 done, qint64 total)
{
    bar.setRange(0, 1000);
    bar.setValue(total > 0 ? int(std::clamp<qint64>(done, 0, total) * 1000 / total) : 1000);
}

std::function<void(qint64 done, qint64 total)> fractionReporter(QProgressBar *bar)
{
    return [guarded = QPointer<QProgressBar>(bar)](qint64 done, qint64 total) {
        if (QProgressBar *target = guarded)
            QMetaObject::invokeMethod(target, [guarded, done, total] {
                if (guarded)
                    showFraction(*guarded, done, total);
            });
    };
}

} // namespace ui
