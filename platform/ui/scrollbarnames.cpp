#include "scrollbarnames.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QString>

namespace ui {

void nameScrollBars(QAbstractScrollArea *area, const QString &what)
{
    area->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll %1 up and down").arg(what));
    area->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll %1 sideways").arg(what));
}

} // namespace ui
