#pragma once

#include <QString>

namespace shared {

// The directory of the running program, where the catalogue and its companion files live.
// Tests point it at a temporary directory.
class ProgramDirectory
{
public:
    static QString path();
    static QString filePath(const QString &fileName);
    static void setPath(const QString &path);
};

// True only for a normal file of exactly that path: no directory, no hidden file, and a
// wildcard pattern never matches.
bool fileExists(const QString &path);

} // namespace shared
