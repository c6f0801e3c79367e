/*
 * Caps a window's first size at its screen's available size less a fixed allowance.
 */
#include "screenfit.h"

#include <QScreen>
#include <QWidget>

namespace ui {

QSize firstSizeOnScreen(const QWidget *window, QSize wanted)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableSize() - FrameAndPanels);
}

} // namespace ui
