#include "slidesettings.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace catalogue {

QList<SlideSetting> readSlideSettings(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // What the program writes is two short lines; a file grown far beyond that (millions of
    // blank lines) is read no further than its first kilobytes, and a line cut off there is
    // not taken.
    QByteArray text = file.read(SlideSettingsReadLimit);
    if (!file.atEnd())
        text.truncate(text.lastIndexOf('\n') + 1);
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    QList<SlideSetting> settings;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            settings.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return settings;
}

bool writeSlideSettings(const QString &path, const QString &caption, const QString &caption2)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text = QStringLiteral("Caption = ") + caption +
                         QStringLiteral("\r\nCaption2 = ") + caption2 + QStringLiteral("\r\n");
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace catalogue
