#pragma once

#include <QString>

class QTextStream;

// Converts an old Jet/Access catalogue into a new catalogue file at outPath, which must not
// exist. A Jet file with a database password needs that password; the new catalogue is then
// protected by it (or by password when the Jet file has none). Writes the row counts to out.
// Throws catalogue::JetImportError.
void importJetFile(const QString &jetPath, const QString &outPath, const QString &password,
                   QTextStream &out);

// Maps the Windows picture path prefix to folder in the catalogue at path (see
// catalogue/store/picturepathmap.h).
void mapPictures(const QString &path, const QString &password, const QString &prefix,
                 const QString &folder, QTextStream &out);

// Undoes every mapping of the catalogue at path.
void unmapPictures(const QString &path, const QString &password, QTextStream &out);
