#pragma once

#include <QString>

namespace db {

enum class FileKind {
    Missing,
    Unreadable, // a directory, or no permission to read it
    Empty,
    PlainSqlite,
    MaybeEncrypted, // no header to recognise, but shaped like an encrypted store
    AccessJet,
    Unrecognized,
};

// Tells the kind of a file from its header and size, before any engine touches it.
FileKind sniffFileKind(const QString &path);

} // namespace db
