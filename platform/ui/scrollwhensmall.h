#pragma once

class QLayout;
class QWidget;

namespace ui {

// Lays content out in owner through a frameless scroll area: as large as the owner, it looks
// as laid out directly; on a screen too small for it, it scrolls instead of being cut off.
void scrollWhenSmall(QWidget *owner, QLayout *content);

} // namespace ui
