#pragma once

#include "entrychange.h"
#include "platform/csv/csv.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace catalogue {

// Where each column of a file goes: the name of a catalogue column, or empty to skip it.
struct CsvMapping
{
    QStringList headings; // the file's first line
    QStringList targets;  // one for each heading
};

// Each heading goes to the catalogue column of the same name, letter case ignored; the
// others are skipped.
CsvMapping matchColumns(const QStringList &headings);

// The first lines of a file: its headings and some records to show under them.
struct CsvFileStart
{
    QStringList headings;
    std::vector<csv::Record> samples;
    std::optional<QString> error; // why the file cannot be imported at all
};

CsvFileStart readCsvStart(const QString &path, int sampleRecords);

struct BadCsvRow
{
    qint64 line = 0; // the physical line of the file the record starts on
    QString reason;
};

struct CsvImportOutcome
{
    qint64 good = 0; // records that can be imported, or that were
    std::vector<BadCsvRow> bad;
    bool cancelled = false;
    std::optional<QString> error; // why nothing was imported
    EntryChanges added;           // the entries imported, for the history
};

// Bytes read of the file's size; called at most ten times a second and at the end.
using CsvImportProgress = std::function<void(qint64 done, qint64 total)>;

// Reads the whole file and lists the records that cannot be imported: broken ones, those
// with another number of fields than the first line has, and those with a value too long for
// its column. Blank lines are passed over. In a file Skyfolio wrote with protected cells, the
// apostrophe put before a field is taken off first. Adds nothing.
CsvImportOutcome checkCsv(const QString &path, const CsvMapping &mapping,
                          const std::atomic_bool &cancel, const CsvImportProgress &progress);

// Adds the records checkCsv finds good to the catalogue in one transaction, on a connection
// of its own; after a cancel or a failure none of them is added.
CsvImportOutcome importCsv(const QString &databasePath, const QString &path,
                           const CsvMapping &mapping, const std::atomic_bool &cancel,
                           const CsvImportProgress &progress);

} // namespace catalogue
