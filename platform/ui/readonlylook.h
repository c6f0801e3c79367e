#pragma once

class QWidget;

namespace ui {

// A line or text box that cannot be typed into shows its text in the normal colour on the
// window's background, so it reads well and still differs from a box that can be typed into.
// Unlike a disabled box it keeps the focus and its text can be selected and copied.
void showReadOnlyDistinctly(QWidget *box);

} // namespace ui
