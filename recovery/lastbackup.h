#pragma once

#include <QString>

namespace recovery {

// The folder the last backup went to, kept beside the catalogue for the restores of a later
// run; empty when none is known.
QString lastBackupFolder();
void rememberBackupFolder(const QString &folder);

} // namespace recovery
