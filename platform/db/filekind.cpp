#include "filekind.h"

#include <QFile>
#include <QFileInfo>

namespace db {

FileKind sniffFileKind(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return FileKind::Unreadable;
    const qint64 size = file.size();
    if (size == 0)
        return FileKind::Empty;

    const QByteArray head = file.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::PlainSqlite;
    const QByteArray jetSignature = head.mid(4, 15);
    if (head.startsWith(QByteArrayLiteral("\x00\x01\x00\x00"))
        && (jetSignature == "Standard Jet DB" || jetSignature == "Standard ACE DB"))
        return FileKind::AccessJet;
    // An encrypted store is whole pages of random-looking bytes; the smallest page is 512.
    if (size >= 1024 && size % 512 == 0)
        return FileKind::MaybeEncrypted;
    return FileKind::Unrecognized;
}

} // namespace db
