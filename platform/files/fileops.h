#pragma once

#include <QString>

namespace files {

// True when both paths name one existing file, however they are spelled (links, letter
// case on volumes that ignore it).
bool sameFile(const QString &first, const QString &second);

// Creates one directory; an existing one is error 75.
void makeDirectory(const QString &path);

// Creates every missing directory of the path.
void makePath(const QString &path);

// Removes a file if it is there.
void removeIfPresent(const QString &path);

// Flushes the volume holding path to the medium.
void flushVolume(const QString &path);

} // namespace files
