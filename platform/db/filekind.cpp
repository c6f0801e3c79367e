#include "filekind.h"

#include <QFile>
#include <QFileInfo>
#include <bitset>

namespace db {
namespace {

int distinctByteValues(const QByteArray &bytes)
{
    std::bitset<256> seen;
    for (const char c : bytes)
        seen.set(static_cast<unsigned char>(c));
    return int(seen.count());
}

} // namespace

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
    if (head.startsWith(QByteArrayLiteral("\x00\x01\x00\x00")) &&
        (jetSignature == "Standard Jet DB" || jetSignature == "Standard ACE DB"))
        return FileKind::AccessJet;
    // An encrypted store is whole pages of bytes that look random; text, zeros or other
    // formats use far fewer distinct byte values.
    file.seek(0);
    if (size >= 1024 && size % 512 == 0 && distinctByteValues(file.read(1024)) >= 160)
        return FileKind::MaybeEncrypted;
    return FileKind::Unrecognized;
}

} // namespace db
