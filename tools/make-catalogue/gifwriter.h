#pragma once

#include <QString>

class QImage;

// Qt reads GIF but cannot write it; this writes a plain 256-colour GIF so demo catalogues
// can link GIF pictures too.
bool writeGif(const QImage &image, const QString &path);
