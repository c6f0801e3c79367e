#pragma once

class QComboBox;
class QString;

namespace ui {

// An editable combo box that keeps what was typed exactly as typed: no completion into a
// listed item (which would change letter case), no typed text added to the list. The box and
// its edit line get the accessible name, as a screen reader may land on either.
void makeEditableVerbatim(QComboBox *box, const QString &accessibleName);

} // namespace ui
