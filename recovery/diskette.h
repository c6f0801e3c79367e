#pragma once

#include <QString>

namespace recovery {

// Drive A: today: SKYFOLIO_DISKETTE_DIR (a USB stick's mount point, say) when set, else
// the floppy's mount point.
QString disketteDirectory();

// Throws files::FileError 71 unless a medium is there.
void requireDiskette();

} // namespace recovery
