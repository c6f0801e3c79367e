// The picture caches: freedesktop.org thumbnails on disk under a temporary XDG_CACHE_HOME,
// and the memory cache bounded in bytes.
#include "platform/ui/picturecache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

QString thumbnailName(const QString &path)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

void writePicture(const QString &path, const QColor &colour, const QDateTime &modified,
                  const QSize &size = {200, 150})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP")); // the same length whatever the colour
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QColor centre(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class PictureCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        cacheHome_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CACHE_HOME", cacheHome_->path().toUtf8());
        pictures_ = std::make_unique<QTemporaryDir>();
        picture_ = QDir(pictures_->path()).filePath(QStringLiteral("plane.bmp"));
        writePicture(picture_, Qt::red, when_);
    }

    void sizeDirectories_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("directory"); // empty: too large for any
        QTest::newRow("normal") << QSize(128, 50) << "normal";
        QTest::newRow("large") << QSize(129, 256) << "large";
        QTest::newRow("x-large") << QSize(333, 222) << "x-large";
        QTest::newRow("xx-large") << QSize(950, 634) << "xx-large";
        QTest::newRow("larger than any") << QSize(1025, 700) << "";
    }

    // Named and labelled the freedesktop way, so other desktop tools share the thumbnails.
    void sizeDirectories()
    {
        QFETCH(QSize, size);
        QFETCH(QString, directory);
        ui::PictureCache cache;
        const QImage picture = cache.load(picture_, size);
        QCOMPARE(picture.size(), QSize(200, 150).scaled(size, Qt::KeepAspectRatio));
        QCOMPARE(centre(picture), QColor(Qt::red));
        const QDir root(ui::PictureCache::thumbnailDirectory());
        QCOMPARE(root.path(), QDir(cacheHome_->path()).filePath(QStringLiteral("thumbnails")));
        if (directory.isEmpty()) {
            QVERIFY(!root.exists());
            return;
        }
        QCOMPARE(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{directory});
        QCOMPARE(QDir(root.filePath(directory)).entryList(QDir::Files),
                 QStringList{thumbnailName(picture_)});
        const QString file = root.filePath(directory + QLatin1Char('/') + thumbnailName(picture_));
        const QImage thumbnail(file);
        QCOMPARE(thumbnail.text(QStringLiteral("Thumb::URI")),
                 QUrl::fromLocalFile(picture_).toString());
        QCOMPARE(thumbnail.text(QStringLiteral("Thumb::MTime")),
                 QString::number(when_.toSecsSinceEpoch()));
        QCOMPARE(QFile::permissions(file) & 0x0077, QFileDevice::Permissions()); // the owner's only
    }

    void keepsProportions_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::newRow("viewer") << QSize(950, 634);
        QTest::newRow("thumbnail") << QSize(120, 80);
        QTest::newRow("narrow") << QSize(90, 400);
        QTest::newRow("larger than any thumbnail") << QSize(1400, 1100);
    }

    // A portrait, red over blue, is fitted into the box, shrunk or enlarged, undistorted:
    // decoded from the file and again from the thumbnail it left.
    void keepsProportions()
    {
        QFETCH(QSize, box);
        const QSize natural(200, 400);
        QImage portrait(natural, QImage::Format_RGB32);
        portrait.fill(Qt::blue);
        QPainter(&portrait).fillRect(0, 0, natural.width(), natural.height() / 2, Qt::red);
        QVERIFY(portrait.save(picture_, "BMP"));
        const QSize fitted = natural.scaled(box, Qt::KeepAspectRatio);
        for (int pass = 0; pass < 2; ++pass) {
            const QImage picture = ui::PictureCache().load(picture_, box);
            QCOMPARE(picture.size(), fitted);
            const int x = picture.width() / 2;
            int firstBlue = 0;
            while (firstBlue < picture.height() &&
                   qBlue(picture.pixel(x, firstBlue)) < qRed(picture.pixel(x, firstBlue)))
                ++firstBlue;
            QVERIFY(std::abs(firstBlue - picture.height() / 2) <= 2);
            QCOMPARE(picture.pixelColor(x, 0), QColor(Qt::red));
            QCOMPARE(picture.pixelColor(x, picture.height() - 1), QColor(Qt::blue));
        }
    }

    void decodedAfresh_data()
    {
        QTest::addColumn<bool>("newMTime");
        QTest::addColumn<bool>("corruptThumbnail");
        QTest::newRow("new mtime") << true << false;
        QTest::newRow("corrupt thumbnail") << false << true;
    }

    // A thumbnail that does not fit the file any more is not used; a new one replaces it.
    void decodedAfresh()
    {
        QFETCH(bool, newMTime);
        QFETCH(bool, corruptThumbnail);
        const QString file = QDir(ui::PictureCache::thumbnailDirectory())
                                 .filePath(QStringLiteral("x-large/") + thumbnailName(picture_));
        QCOMPARE(centre(ui::PictureCache().load(picture_, {300, 200})), QColor(Qt::red));
        if (newMTime)
            writePicture(picture_, Qt::blue, when_.addSecs(60));
        if (corruptThumbnail) {
            writePicture(picture_, Qt::blue,
                         when_); // the same mtime: only a bad thumbnail makes it decode
            QFile broken(file);
            QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            broken.write("\x89PNG\r\n\x1a\n broken");
        }
        QCOMPARE(centre(ui::PictureCache().load(picture_, {300, 200})), QColor(Qt::blue));
        QCOMPARE(centre(QImage(file)), QColor(Qt::blue));
    }

    // A picture replaced within the second (here: at the very same time) is told by its size,
    // in memory and on disk.
    void replacedWithinTheSecond()
    {
        ui::PictureCache cache;
        QCOMPARE(centre(cache.load(picture_, {300, 200})), QColor(Qt::red));
        writePicture(picture_, Qt::blue, when_, {210, 150});
        QCOMPARE(centre(cache.load(picture_, {300, 200})), QColor(Qt::blue));
        QCOMPARE(centre(ui::PictureCache().load(picture_, {300, 200})), QColor(Qt::blue));
        const QImage thumbnail(QDir(ui::PictureCache::thumbnailDirectory())
                                   .filePath(QStringLiteral("x-large/") + thumbnailName(picture_)));
        QCOMPARE(thumbnail.text(QStringLiteral("Thumb::Size")),
                 QString::number(QFileInfo(picture_).size()));
    }

    // A file that is no picture gives nothing and a failure mark, as other tools record them.
    void failureMark_data()
    {
        QTest::addColumn<QString>("file"); // empty: a text file named .jpg
        QTest::newRow("no picture") << QString();
        QTest::newRow("more pixels than may be decoded")
            << QStringLiteral(SKYFOLIO_TEST_DATA "/images/declared-60000x60000.jpg");
    }

    void failureMark()
    {
        QFETCH(QString, file);
        if (file.isEmpty()) {
            QFile text(QDir(pictures_->path()).filePath(QStringLiteral("notes.jpg")));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a picture");
            file = text.fileName();
        }
        QVERIFY(ui::PictureCache().load(file, {300, 200}).isNull());
        const QDir fail(
            QDir(ui::PictureCache::thumbnailDirectory()).filePath(QStringLiteral("fail")));
        QCOMPARE(fail.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        QVERIFY(
            QFile::exists(fail.filePath(fail.entryList(QDir::Dirs | QDir::NoDotAndDotDot).first() +
                                        QLatin1Char('/') + thumbnailName(file))));
    }

    // The memory cache keeps what fits its byte limit, the least recently used going first.
    void memoryBound()
    {
        const QSize size(100, 100); // 40,000 bytes each
        ui::PictureCache cache(100'000);
        QStringList paths;
        for (const char *name : {"a.bmp", "b.bmp", "c.bmp"}) {
            paths << QDir(pictures_->path()).filePath(QString::fromLatin1(name));
            writePicture(paths.last(), Qt::red, when_, size);
            cache.load(paths.last(), size);
        }
        // Repainted behind the cache's back, with the same size and time, and no thumbnails.
        for (const QString &path : paths)
            writePicture(path, Qt::green, when_, size);
        QVERIFY(QDir(ui::PictureCache::thumbnailDirectory()).removeRecursively());
        QCOMPARE(centre(cache.load(paths[2], size)), QColor(Qt::red));
        QCOMPARE(centre(cache.load(paths[1], size)), QColor(Qt::red));
        QCOMPARE(centre(cache.load(paths[0], size)), QColor(Qt::green)); // pushed out
    }

private:
    std::unique_ptr<QTemporaryDir> cacheHome_;
    std::unique_ptr<QTemporaryDir> pictures_;
    QString picture_;
    const QDateTime when_ = QDateTime::fromSecsSinceEpoch(1'700'000'000);
};

QTEST_MAIN(PictureCacheTest)
#include "tst_picturecache.moc"
