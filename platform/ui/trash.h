#pragma once

#include <QString>

namespace ui {

// Moves a file to the desktop's trash (the freedesktop.org layout). False when no trash takes
// it; the file then stays where it was.
bool moveToTrash(const QString &path);

} // namespace ui
