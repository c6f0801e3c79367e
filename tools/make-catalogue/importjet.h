#pragma once

#include <QString>

class QTextStream;

struct JetImportRequest
{
    QString jetPath;
    QString outPath;
    QString password;
    bool acceptDamaged = false; // import values that cannot be read whole, listed in a report
    int readerTimeoutSeconds = 15;
};

// Converts an old Jet/Access catalogue into a new catalogue file at outPath, which must not
// exist. A Jet file with a database password needs that password; the new catalogue is then
// protected by it (or by password when the Jet file has none). Writes the row counts to out,
// the progress to progress. SIGINT, SIGTERM and SIGHUP cancel it. A damaged file is refused
// with the list of its damaged values unless acceptDamaged; then the list goes into a report
// beside outPath. Nothing is left behind on failure. Throws catalogue::JetImportError.
void importJetFile(const JetImportRequest &request, QTextStream &out, QTextStream &progress);

// Maps the Windows picture path prefix to folder in the catalogue at path (see
// catalogue/store/picturepathmap.h).
void mapPictures(const QString &path, const QString &password, const QString &prefix,
                 const QString &folder, QTextStream &out);

// Undoes every mapping of the catalogue at path.
void unmapPictures(const QString &path, const QString &password, QTextStream &out);
