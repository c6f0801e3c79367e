#pragma once

#include <QStringList>

class QWidget;

// The controls of every window on screen that a screen reader could not name: each visible
// widget that takes focus or shows a picture and has neither an accessible name (a button's
// caption counts) nor a label whose buddy it is. One line each, "window: class object".
QStringList unnamedControls();
