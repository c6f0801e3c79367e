#include "picturecache.h"

#include "pictureloader.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <array>

namespace ui {
namespace {

const QString UriKey = QStringLiteral("Thumb::URI");
const QString MTimeKey = QStringLiteral("Thumb::MTime");
const QString SizeKey = QStringLiteral("Thumb::Size");
const QString FailDirectory = QStringLiteral("fail/skyfolio-1");

struct SizeDirectory
{
    int pixels;
    const char *name;
};
constexpr std::array<SizeDirectory, 4> SizeDirectories{
    {{128, "normal"}, {256, "large"}, {512, "x-large"}, {1024, "xx-large"}}};

// The smallest thumbnail size that holds the shown size; empty when none does.
QString sizeDirectoryFor(const QSize &size)
{
    const int longest = std::max(size.width(), size.height());
    for (const SizeDirectory &directory : SizeDirectories) {
        if (longest <= directory.pixels)
            return QString::fromLatin1(directory.name);
    }
    return {};
}

int pixelsOf(const QString &directoryName)
{
    for (const SizeDirectory &directory : SizeDirectories) {
        if (directoryName == QLatin1String(directory.name))
            return directory.pixels;
    }
    return 0;
}

// What tells one version of the file from another: its modification time holds whole
// seconds only, so a picture replaced within the second is told apart by its size.
struct Source
{
    QString uri;
    QString mtime;
    QString size;
    QString fileName; // md5 of the URI, the name every freedesktop desktop tool looks for
};

Source sourceOf(const QFileInfo &info)
{
    const QString uri =
        QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded());
    const QByteArray md5 = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex();
    return {uri, QString::number(info.lastModified().toSecsSinceEpoch()),
            QString::number(info.size()), QString::fromLatin1(md5) + QStringLiteral(".png")};
}

bool matches(const QImage &thumbnail, const Source &source)
{
    return !thumbnail.isNull() && thumbnail.text(UriKey) == source.uri &&
           thumbnail.text(MTimeKey) == source.mtime && thumbnail.text(SizeKey) == source.size;
}

// Written beside its final name and renamed into place, readable by the user only.
void writeThumbnail(QImage thumbnail, const Source &source, const QString &directory)
{
    if (!QDir().mkpath(directory))
        return;
    QFile::setPermissions(directory,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    thumbnail.setText(UriKey, source.uri);
    thumbnail.setText(MTimeKey, source.mtime);
    thumbnail.setText(SizeKey, source.size);
    thumbnail.setText(QStringLiteral("Software"), QStringLiteral("Skyfolio"));
    QSaveFile file(QDir(directory).filePath(source.fileName));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QImageWriter writer(&file, "png");
    writer.setQuality(90); // light compression: writing must not hold up the first showing
    if (writer.write(thumbnail))
        file.commit();
    else
        file.cancelWriting();
}

} // namespace

PictureCache &PictureCache::instance()
{
    static PictureCache cache;
    return cache;
}

PictureCache::PictureCache(qsizetype memoryLimitBytes) : memory_(memoryLimitBytes) {}

QString PictureCache::thumbnailDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("thumbnails"));
}

QImage PictureCache::load(const QString &path, const QSize &size)
{
    const QFileInfo info(path);
    const QString key = QStringLiteral("%1|%2x%3|%4|%5")
                            .arg(info.absoluteFilePath())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size());
    {
        const QMutexLocker lock(&mutex_);
        if (const QImage *cached = memory_.object(key))
            return *cached;
    }
    const QImage picture = loadFromDisk(path, size);
    if (!picture.isNull()) {
        const QMutexLocker lock(&mutex_);
        memory_.insert(key, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes()));
    }
    return picture;
}

void PictureCache::clearMemory()
{
    const QMutexLocker lock(&mutex_);
    memory_.clear();
}

// A thumbnail that is valid for the file is scaled from; otherwise the file is decoded and
// the thumbnail (or its failure mark) written for next time.
QImage PictureCache::loadFromDisk(const QString &path, const QSize &size)
{
    const QString sizeDirectory = sizeDirectoryFor(size);
    if (sizeDirectory.isEmpty())
        return fittedPicture(loadPicture(path, size, Qt::KeepAspectRatio), size);
    const QFileInfo info(path);
    const Source source = sourceOf(info);
    const QDir root(thumbnailDirectory());
    const QImage thumbnail(root.filePath(sizeDirectory + QLatin1Char('/') + source.fileName));
    if (matches(thumbnail, source))
        return fittedPicture(thumbnail, size);
    if (matches(QImage(root.filePath(FailDirectory + QLatin1Char('/') + source.fileName)), source))
        return {};
    const int pixels = pixelsOf(sizeDirectory);
    const QImage made = loadPicture(path, QSize(pixels, pixels), Qt::KeepAspectRatio);
    if (made.isNull()) {
        QImage mark(1, 1, QImage::Format_ARGB32);
        mark.fill(Qt::transparent);
        writeThumbnail(mark, source, root.filePath(FailDirectory));
        return {};
    }
    writeThumbnail(made, source, root.filePath(sizeDirectory));
    return fittedPicture(made, size);
}

} // namespace ui
