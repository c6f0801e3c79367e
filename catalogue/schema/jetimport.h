#pragma once

#include "platform/jet/jetreaderprocess.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace catalogue {

// A value of the old file that could not be read whole.
struct DamagedEntry
{
    qint64 entry = 0;     // its place in the old table, from 1
    QString registration; // to find it by
    QString column;       // empty: the whole entry
    QString reason;
};

// What an import of an old Jet/Access catalogue did.
struct JetImportReport
{
    QString table;            // the Jet table's stored name ("spotlog" or "Spotlog")
    QStringList addedColumns; // catalogue columns the Jet table lacked, in table order
    qint64 rowsInTable = 0;   // as the Jet table's definition records it
    qint64 rowsRead = 0;
    qint64 rowsWritten = 0;
    qint64 windowsPaths = 0; // entries whose PicLoc is a Windows path
    QStringList fileDamage;  // damage of the file as a whole, such as a cut end
    QList<DamagedEntry> damaged;

    bool isDamaged() const { return !fileDamage.isEmpty() || !damaged.isEmpty(); }
};

// Why a Jet file could not be imported, in words for the user. The Jet file is unchanged.
class JetImportError : public std::runtime_error
{
public:
    explicit JetImportError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The user cancelled, or the program is ending. The Jet file is unchanged.
class JetImportCancelled : public JetImportError
{
public:
    JetImportCancelled();
};

// Refuses Jet column names that are not the catalogue's (compared exactly, letter case
// included), and a table without the first seven columns every catalogue has.
void checkJetColumns(const QStringList &jetColumns);

// Reports the share of rows written so far, 0 to 100.
using ImportProgress = std::function<void(int percent)>;

// Writes table spotlog of the Jet file jetPath into a new catalogue at newPath, which must not
// exist yet, protected by password when one is given, reading the file through the reader
// program of reader. The catalogue has every column; the ones an older layout lacks stay
// empty. Numbers, dates, yes/no values and Replication IDs become the text that says them: a
// date as the calendar writes it (dateTakenText), a yes/no value in Pic as its mark or empty,
// elsewhere as Yes or No. Checks that every row the Jet table records was read and written.
// A value that cannot be read whole is written as far as it could be read (a Binary or OLE
// Object value: not at all) and listed in the report's damage: the caller decides whether
// such a catalogue may take the old one's place. On failure newPath is removed and
// JetImportError thrown.
JetImportReport writeCatalogueFromJet(const QString &jetPath, const QString &newPath,
                                      const QString &password, const ImportProgress &progress,
                                      const jet::JetReaderSetup &reader);

// Removes a catalogue file that writeCatalogueFromJet wrote, with its journal.
void removeImportedCatalogue(const QString &path);

// One line for each damaged value of report, for the user.
QStringList damageLines(const JetImportReport &report);

// Writes the damage of report as plain text to a new file beside cataloguePath,
// "<base>.import-report.txt" (".import-report.2.txt" and on when taken), and returns its path.
QString writeDamageReport(const QString &cataloguePath, const QString &jetPath,
                          const JetImportReport &report);

// A file name beside path that no file has, for a catalogue written before it is renamed.
QString unusedCatalogueNameBeside(const QString &path);

// Keeps the Jet file at jetPath under the name "<base>.jet.mdb" (or "<base>.jet.2.mdb" and on
// when taken) and renames the imported catalogue to jetPath. Skyfolio.mdb names a complete
// catalogue at every moment: the old file gets its second name before the new one replaces
// the first. Returns the name the old file now has.
QString replaceJetWithImported(const QString &jetPath, const QString &importedPath);

} // namespace catalogue
