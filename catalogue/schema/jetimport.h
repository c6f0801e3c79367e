#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace catalogue {

// What an import of an old Jet/Access catalogue did.
struct JetImportReport
{
    QString table;            // the Jet table's stored name ("spotlog" or "Spotlog")
    QStringList addedColumns; // catalogue columns the Jet table lacked, in table order
    qint64 rowsInTable = 0;   // as the Jet table's definition records it
    qint64 rowsRead = 0;
    qint64 rowsWritten = 0;
    qint64 windowsPaths = 0; // entries whose PicLoc is a Windows path
};

// Why a Jet file could not be imported, in words for the user. The Jet file is unchanged.
class JetImportError : public std::runtime_error
{
public:
    explicit JetImportError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Refuses Jet column names that are not the catalogue's (compared exactly, letter case
// included), and a table without the first seven columns every catalogue has.
void checkJetColumns(const QStringList &jetColumns);

// Reports the share of rows written so far, 0 to 100.
using ImportProgress = std::function<void(int percent)>;

// Writes table spotlog of the Jet file jetPath into a new catalogue at newPath, which must not
// exist yet, protected by password when one is given. The catalogue has every column; the
// ones an older layout lacks stay empty. Checks that every row the Jet table records was read
// and written. On failure newPath is removed and JetImportError thrown.
JetImportReport writeCatalogueFromJet(const QString &jetPath, const QString &newPath,
                                      const QString &password = {},
                                      const ImportProgress &progress = {});

// A file name beside path that no file has, for a catalogue written before it is renamed.
QString unusedCatalogueNameBeside(const QString &path);

// Keeps the Jet file at jetPath under the name "<base>.jet.mdb" (or "<base>.jet.2.mdb" and on
// when taken) and renames the imported catalogue to jetPath. Skyfolio.mdb names a complete
// catalogue at every moment: the old file gets its second name before the new one replaces
// the first. Returns the name the old file now has.
QString replaceJetWithImported(const QString &jetPath, const QString &importedPath);

// True for "C:\..." and "\\server\..." paths.
bool isWindowsPath(const QString &path);

} // namespace catalogue
