#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// What exiftool, another program than the one under test, reads in a file: its tags by group
// and name ("XMP-dc:Subject"), every value as text or a list of texts.
QJsonObject exiftoolTags(const QString &path);

// Runs exiftool with the arguments; its standard output, or a failed test's message.
QByteArray runExiftool(const QStringList &arguments);

// The value exiftool shows as it was written: lists joined by "|", numbers as their digits.
QString exiftoolText(const QJsonObject &tags, const QString &tag);

// A copy of a test picture in folder under name; its path.
QString copyPicture(const QString &folder, const QString &name);
