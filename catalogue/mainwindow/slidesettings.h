#pragma once

#include <QList>
#include <QString>

namespace catalogue {

inline const QString SlideSettingsFileName = QStringLiteral("slide.ini");

struct SlideSetting
{
    QString key;
    QString value;
};

// How much of slide.ini is read: many times the two lines the program writes.
inline constexpr qint64 SlideSettingsReadLimit = 64 * 1024;

// The settings of slide.ini in file order, from its first SlideSettingsReadLimit bytes. A
// line without "=" would repeat the setting before it, which changes nothing, so it is left
// out. A missing or unreadable file gives none.
QList<SlideSetting> readSlideSettings(const QString &path);

// Writes the two lines "Caption = ..." and "Caption2 = ...", CRLF-ended, replacing the file
// only once it is complete. False when it cannot be written.
bool writeSlideSettings(const QString &path, const QString &caption, const QString &caption2);

} // namespace catalogue
