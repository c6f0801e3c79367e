#pragma once

#include <QSize>

class QWidget;

namespace ui {

// What a window manager's title bar and borders and a desktop's panel may take of a screen
// beyond what the platform reports as taken (device-independent pixels).
inline constexpr QSize FrameAndPanels{16, 80};

// The size a window is first given: wanted, or on a screen too small for it (a small laptop,
// a large scale factor) as much of it as fits beside the frame and the panels.
QSize firstSizeOnScreen(const QWidget *window, QSize wanted);

} // namespace ui
