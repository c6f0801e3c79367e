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

// The settings of slide.ini in file order; a line without "=" repeats the setting before it.
// A missing or unreadable file gives none.
QList<SlideSetting> readSlideSettings(const QString &path);

// Writes the two lines "Caption = ..." and "Caption2 = ...", CRLF-ended, replacing the file
// only once it is complete. False when it cannot be written.
bool writeSlideSettings(const QString &path, const QString &caption, const QString &caption2);

} // namespace catalogue
