#pragma once

class QComboBox;

namespace ui {

// An editable combo box that keeps what was typed exactly as typed: no completion into a
// listed item (which would change letter case), no typed text added to the list.
void makeEditableVerbatim(QComboBox *box);

} // namespace ui
