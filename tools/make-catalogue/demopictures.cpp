/*
 * Paints simple aircraft pictures and writes them as files for demo entries to link. For each
 * picture, makeDemoPictures() has it drawn, saves it and records its path. Colours come from the
 * caller's DemoData, so the number of pictures affects every value the caller draws afterwards. A
 * failure throws and leaves the pictures already written in place.
 */
#include "demopictures.h"

#include "demodata.h"
#include "gifwriter.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <stdexcept>

namespace {

// All shapes are placed as fractions of the width and height, so one drawing serves both picture
// sizes.
QImage drawAircraft(const QSize &size, DemoData &random, int number)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Hue runs from 190 to 229, saturation from 60 to 179 and value from 150 to 249.
    const QColor sky =
        QColor::fromHsv(190 + random.pick(40), 60 + random.pick(120), 150 + random.pick(100));
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, sky.lighter(130));
    gradient.setColorAt(1, sky.darker(120));
    // A new QImage of this kind has undefined pixels; this fill covers them all.
    painter.fillRect(image.rect(), gradient);

    const qreal w = size.width(), h = size.height();
    QPainterPath body;
    body.addRoundedRect(QRectF(w * 0.15, h * 0.45, w * 0.7, h * 0.1), h * 0.05, h * 0.05);
    QPainterPath wing;
    wing.moveTo(w * 0.45, h * 0.5);
    wing.lineTo(w * 0.6, h * 0.5);
    wing.lineTo(w * 0.4, h * 0.8);
    wing.lineTo(w * 0.33, h * 0.8);
    wing.closeSubpath();
    QPainterPath fin;
    fin.moveTo(w * 0.75, h * 0.46);
    fin.lineTo(w * 0.85, h * 0.46);
    fin.lineTo(w * 0.84, h * 0.25);
    fin.closeSubpath();
    // Painting order matters: the body covers the root of the wing, and the fin lies over the
    // body.
    painter.fillPath(wing, QColor(90, 90, 100));
    painter.fillPath(body, QColor::fromHsv(random.pick(360), 40, 240));
    painter.fillPath(fin, QColor::fromHsv(random.pick(360), 200, 180));

    QFont font = painter.font();
    // A tenth of the height, at least 10: 32 pixels for a height of 320, 300 for 3000.
    font.setPixelSize(qMax(10, size.height() / 10));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Demo %1").arg(number));
    return image;
}

void save(const QImage &image, const QString &path)
{
    // With no format given, QImage::save goes by the file's suffix.
    const bool saved = path.endsWith(QLatin1String(".gif")) ? writeGif(image, path)
                                                            : image.save(path, nullptr, 85);
    if (!saved)
        throw std::runtime_error("cannot write picture " + path.toStdString());
}

} // namespace

QStringList makeDemoPictures(const QString &directory, int count, int largeCount, DemoData &random)
{
    if (!QDir().mkpath(directory))
        throw std::runtime_error("cannot create " + directory.toStdString());
    static const char *const Extensions[] = {"jpg", "gif", "bmp"};
    QStringList paths;
    // The names run demo001.jpg, demo002.gif, demo003.bmp, demo004.jpg and so on.
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(directory).filePath(QStringLiteral("demo%1.%2")
                                                          .arg(i + 1, 3, 10, QLatin1Char('0'))
                                                          .arg(QLatin1String(Extensions[i % 3])));
        save(drawAircraft(QSize(480, 320), random, i + 1), path);
        paths << QDir::toNativeSeparators(path);
    }
    for (int i = 0; i < largeCount; ++i) {
        const QString path = QDir(directory).filePath(QStringLiteral("large%1.jpg").arg(i + 1));
        // Numbering continues after the small pictures: with 30 of those, large1.jpg reads "Demo
        // 31".
        save(drawAircraft(QSize(4000, 3000), random, count + i + 1), path);
        paths << QDir::toNativeSeparators(path);
    }
    return paths;
}
