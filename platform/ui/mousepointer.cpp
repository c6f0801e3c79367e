/*
 * Pushes a wait cursor onto Qt's override stack.
 */
#include "mousepointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

Hourglass::Hourglass()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass()
{
    restore();
}

void Hourglass::restore()
{
    // A second pop would take an outer guard's cursor.
    if (active_)
        QGuiApplication::restoreOverrideCursor();
    active_ = false;
}

} // namespace ui
