#pragma once

class QAbstractScrollArea;
class QString;

namespace ui {

// Names the area's scroll bars after what they scroll, as a screen reader lists each of them
// as an object of its own.
void nameScrollBars(QAbstractScrollArea *area, const QString &what);

} // namespace ui
