#include "picturefile.h"

#include "photorecord.h"
#include "shared/programdirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace catalogue {
namespace {

qsizetype lastSeparator(QStringView path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

qsizetype lastSeparator(QByteArrayView path)
{
    return std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
}

} // namespace

bool isPictureLink(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String("*.jpg");
}

bool isWindowsPath(const QString &path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:\\\\"));
    return path.startsWith(QStringLiteral("\\\\")) || drive.match(path).hasMatch();
}

QString pictureFilePath(const QString &stored)
{
    QString path = stored.trimmed();
    if (path.contains(QLatin1Char('\\')) && !isWindowsPath(path))
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString pictureFileName(QStringView stored)
{
    const QStringView path = stored.trimmed();
    return path.sliced(lastSeparator(path) + 1).toString();
}

QString pictureFileName(QByteArrayView storedUtf8)
{
    // Both separators are single bytes in UTF-8, so the name is found before decoding.
    return QString::fromUtf8(storedUtf8.sliced(lastSeparator(storedUtf8) + 1)).trimmed();
}

QString canonicalPictureFilePath(const QString &stored)
{
    const QFileInfo file(pictureFilePath(stored));
    if (QString canonical = file.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath())
                            : QDir(folder).filePath(file.fileName());
}

std::optional<files::FileIdentity> entryPictureFile(const QString &stored)
{
    const QString path = pictureFilePath(stored);
    return isPictureLink(path) ? shared::existingFile(path) : std::nullopt;
}

bool entryPictureExists(const QString &stored)
{
    return entryPictureFile(stored).has_value();
}

bool entryPictureOffline(const QString &stored)
{
    const QString path = pictureFilePath(stored);
    return isPictureLink(path) && !entryPictureExists(path) &&
           !QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

PictureState pictureState(const QString &stored)
{
    if (!isPictureLink(stored))
        return PictureState::NoLink;
    if (entryPictureExists(stored))
        return PictureState::Present;
    return entryPictureOffline(stored) ? PictureState::Offline : PictureState::Missing;
}

QString pictureMark(PictureState state, const QString &storedMark)
{
    switch (state) {
    case PictureState::Present:
        return PictureMark;
    case PictureState::Offline:
        return storedMark;
    case PictureState::NoLink:
    case PictureState::Missing:
        break;
    }
    return {};
}

QString mappedPictureFilePath(const QString &stored, const QString &prefix, const QString &folder)
{
    const QString path = pictureFilePath(stored);
    if (!isWindowsPath(path) || !path.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    QString rest = path.mid(prefix.size());
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString base = QDir::fromNativeSeparators(folder);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + rest;
}

} // namespace catalogue
