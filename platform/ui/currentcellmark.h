#pragma once

class QAbstractItemView;

namespace ui {

// Draws a frame round the view's current cell while the view has the keyboard, so that the
// cell the arrow keys move from can be seen inside a selected row.
void markCurrentCell(QAbstractItemView *view);

} // namespace ui
