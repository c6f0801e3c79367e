#pragma once

#include <QByteArray>
#include <QString>

namespace jet {

// The database password of a Jet 4 file. Jet keeps it in the file header, masked but not
// encrypted, and checks it itself; mdbtools ignores it, so a reader that wants to honour it
// reads it from here.

// The password stored in a Jet 4 header page (the file's first 4,096 bytes); empty when the
// file has none or the header is not a Jet 4 one.
QString jet4Password(const QByteArray &headerPage);

// The same, read from the file. Error 3024 when it cannot be read.
QString jet4Password(const QString &path);

} // namespace jet
