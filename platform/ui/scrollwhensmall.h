#pragma once

class QBoxLayout;
class QLayout;
class QWidget;

namespace ui {

// Lays content out in owner through a frameless scroll area: as large as the owner, it looks
// as laid out directly; on a screen too small for it, it scrolls instead of being cut off.
void scrollWhenSmall(QWidget *owner, QLayout *content);

// Keeps the columns side by side while owner is wide enough for all of them, and puts them
// one above the other when it is not, so a narrow screen scrolls one way only.
void stackWhenNarrow(QWidget *owner, QBoxLayout *columns);

} // namespace ui
