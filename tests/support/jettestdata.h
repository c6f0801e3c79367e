#pragma once

#include "platform/jet/jetreaderprocess.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// The Jet/Access files of tests/data/jet and the content each is known to hold.

// The full path of a file under tests/data/jet, such as "spotlog-empty.mdb".
QString jetTestFile(const QString &name);

// One test row per whole spotlog test file, in a column "file"; the password-protected one only
// when asked for.
enum class WithPassword { No, Yes };
void addSpotlogFileRows(WithPassword withPassword);

struct JetTable
{
    QStringList columns;
    QStringList types;        // "TEXT", "MEMO", ... where the expected file names them
    QList<QVariantList> rows; // a value is a QString or a null QVariant
};

// The table of a spotlog-*.expected.json file, with the password it names (empty for none).
JetTable expectedSpotlog(const QString &mdbName, QString *password = nullptr);

// The same table as a catalogue imported from that file holds it: a Date/Time value as the
// calendar writes the date, with its time after it when one is set; a Yes/No value as Pic's
// mark or nothing, elsewhere as Yes or No. The expected files give these as the reader does
// (ISO date-times, true and false).
JetTable expectedCatalogue(const QString &mdbName);

// How many rows of a spotlog table have a PicLoc starting with a drive ("C:") or "\\".
qsizetype windowsPicturePaths(const JetTable &table);

// The tables of a real-access/*.expected.json file, by name.
QMap<QString, JetTable> expectedTables(const QString &mdbName);

// Compares every entry of the catalogue at cataloguePath, in table order, with the rows of the
// Jet test file mdbName as a catalogue holds them; columns the Jet file lacks must be NULL. The
// first difference, or an empty text when the catalogue holds exactly those rows.
QString differenceFromExpected(const QString &cataloguePath, const QString &mdbName,
                               const QString &password = {});

// The reader program as built, with the given watchdog.
jet::JetReaderSetup testJetReader(std::chrono::milliseconds watchdog = std::chrono::seconds(15));

// A stand-in for the reader program at path: a shell script running body, where "$READER"
// is the real reader. For readers that hang, die or say nonsense.
QString writeReaderScript(const QString &path, const QString &body);

// The script line of a stand-in that hangs: a sleep a few seconds past the watchdog, so that a
// watchdog or a cancel that fails to end it shows as a failed check, not as the suite's
// timeout.
QString hangPast(std::chrono::milliseconds watchdog);

// For tests where a cancel ends the reading: long enough for the cancel to come first on a
// busy machine, short enough that a cancel that fails ends the test soon.
constexpr std::chrono::seconds CancelWatchdog{10};

// The reader replaced by a stand-in at scriptPath that runs before and then hangs, with the
// watchdog for a cancel.
jet::JetReaderSetup hangingJetReader(const QString &scriptPath, const QString &before = {});
