#pragma once

#include "platform/files/fileops.h"

#include <QString>
#include <optional>

namespace shared {

// Where both programs find their files. This is the one place that builds those paths.
//
// Portable layout: everything in the executables' folder, a folder the user owns (the build's
// program folder, a copy on a USB stick), as the programs always had it.
// Installed layout: executables in bin/, the files that come with them read-only in
// share/skyfolio/ beside it, and the user's files in $XDG_DATA_HOME/Skyfolio.
//
// The portable layout is in force when the executables' folder holds the marker file, or
// holds Skyfolio.mdb and can be written; /usr/bin never does either.
class ProgramDirectory
{
public:
    enum class Layout { Portable, Installed };

    static Layout layout();

    // The executables' folder: the programs and their helper programs.
    static QString path();
    static QString programFilePath(const QString &fileName);

    // The user's files: the catalogue, its lock file, slide.ini, the window places.
    static QString dataPath();
    static QString dataFilePath(const QString &fileName);
    // Where every window of both programs and the help viewer keeps its place.
    static QString windowPlacesFilePath();

    // The read-only files that come with the programs: no.jpg, the help, the report
    // templates, Recovery's clip, the icon.
    static QString resourcePath();
    static QString resourceFilePath(const QString &fileName);

    // Everything in one folder, the portable layout, whatever that folder holds (tests, tools).
    static void setPath(const QString &path);
    // Decides the layout as if the programs ran from executableDirectory; empty: from where
    // they really run.
    static void setExecutableDirectory(const QString &executableDirectory);
};

// The file whose presence beside the executables asks for the portable layout.
inline const QString PortableMarkerFileName = QStringLiteral("Skyfolio.portable");

// True only for a normal file of exactly that path: no directory, no hidden file, and a
// wildcard pattern never matches.
bool fileExists(const QString &path);
// The same rule, giving which file it is when it exists.
std::optional<files::FileIdentity> existingFile(const QString &path);

} // namespace shared
