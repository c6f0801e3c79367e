#pragma once

#include <QStringList>

class QWidget;

namespace shared {

// Saves the lines as a text file, one line each, at a path the user chooses; a failure is
// told with its cause.
void saveLinesAs(QWidget *parent, const QStringList &lines);

} // namespace shared
