#pragma once

#include <QStringList>

// The Alt-key faults of every window on screen, one line each: a key that two controls of one
// window answer, as shown and enabled (buttons, labels with a buddy, tabs, menu bar entries),
// and a shown push button with a caption but no key, unless keyless names it as
// "window/control".
QStringList mnemonicFaults(const QStringList &keyless = {});
