#pragma once

#include <QStringList>

class DemoData;

// Writes count small pictures (JPEG, GIF and BMP in turn) and largeCount 12-megapixel JPEGs
// into directory; returns their full paths.
QStringList makeDemoPictures(const QString &directory, int count, int largeCount, DemoData &random);
