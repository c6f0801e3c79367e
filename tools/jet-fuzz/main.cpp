// jet-fuzz: mutates the Jet test files (cut, bytes changed in the header page, the system
// tables, table definitions and data pages) and reads each through the reader program, as
// the import does. Every reading must end finished or refused; a reader that crashes or
// hangs is stopped by the importer's side (the watchdog), never taking this process along.
//
//   jet-fuzz --count 500 --seed 1 [--watchdog 5] [--keep DIR]
#include "platform/db/dberror.h"
#include "platform/jet/jetreaderprocess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <map>
#include <optional>

namespace {

// The page size is the unit for every offset here: page p begins at byte p times the size that
// pageSize() picks from these two.
constexpr qsizetype Jet3PageSize = 2048;
constexpr qsizetype Jet4PageSize = 4096;
constexpr char DataPage = 0x01;
constexpr char TableDefinitionPage = 0x02;
// Serves in two roles: as the owner that data pages are matched against, and as a page number that
// is itself open to mutation.
constexpr quint32 SystemCataloguePage = 2; // MSysObjects' table definition

// The order of the enumerators is also the order of the summary lines, since main() counts in a
// std::map keyed by this type.
enum class Outcome { Finished, FinishedDamaged, Refused, ReaderCrashed, WatchdogFired };

// The switch has no default label, so a compiler can warn when a new enumerator has no text. The
// return after it is reached only by a value outside the enumeration.
const char *outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Finished:
        return "finished";
    case Outcome::FinishedDamaged:
        return "finished, damage named";
    case Outcome::Refused:
        return "refused as damaged";
    case Outcome::ReaderCrashed:
        return "reader crashed";
    case Outcome::WatchdogFired:
        return "watchdog fired";
    }
    return "";
}

// Reads each test file into memory; files that cannot be opened are left out. Mutations work on
// copies of these buffers, so the test data itself is not written to. A seed repeats a run only
// while this list holds the same files in the same order.
QList<QByteArray> corpus()
{
    QList<QByteArray> files;
    QDirIterator it(QStringLiteral(SKYFOLIO_JET_TEST_DATA), {QStringLiteral("*.mdb")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files << file.readAll();
    }
    return files;
}

// A zero byte at 0x14 selects 2048-byte pages, any other value 4096. The length test keeps at()
// within bounds, so a file of 20 bytes or fewer also counts as having 4096-byte pages.
qsizetype pageSize(const QByteArray &file)
{
    return file.size() > 0x14 && file.at(0x14) == 0 ? Jet3PageSize : Jet4PageSize;
}

// The pages of a kind; for data pages, only those of the table defined at owner when given.
QList<qsizetype> pagesOf(const QByteArray &file, char kind, std::optional<quint32> owner = {})
{
    QList<qsizetype> pages;
    const qsizetype size = pageSize(file);
    // Counts whole pages only, which keeps the reads at page[0] and page + 4 inside the buffer.
    // With 4096-byte pages, a file of 10000 bytes gives pages 0 and 1; the last 1808 bytes are not
    // looked at.
    for (qsizetype p = 0; (p + 1) * size <= file.size(); ++p) {
        const char *page = file.constData() + p * size;
        if (page[0] != kind)
            continue;
        // Bytes 4 to 7 of the page are compared as a little-endian number, whatever the byte order
        // of the machine.
        if (owner && qFromLittleEndian<quint32>(page + 4) != *owner)
            continue;
        pages << p;
    }
    return pages;
}

// Holds one random sequence across all calls, so the damage done to file i depends on every draw
// made before it. To repeat a single file, run again with the same seed from the first file on. An
// added, removed or reordered draw changes all later mutations of a seed.
class Mutator
{
public:
    explicit Mutator(quint64 seed) : random_(seed) {}

    // Takes the file by value and returns the altered copy; how receives a short description for
    // the report. The page size is read before anything changes, so damage to byte 0x14 does not
    // shift the offsets used here.
    QByteArray mutate(QByteArray file, QString &how)
    {
        const qsizetype size = pageSize(file);
        switch (random_.bounded(6)) {
        case 0: {
            // The length lies between 0 and size - 1, so a cut takes away at least one byte and
            // may leave an empty file.
            const qsizetype length = random_.bounded(file.size());
            how = QStringLiteral("cut at %1").arg(length);
            file.truncate(length);
            return file;
        }
        case 1:
            return flipIn(file, {0}, size, QStringLiteral("header page"), how);
        case 2:
            // The definition page is added to the data pages it owns, so this list is never empty,
            // even when no data page matches.
            return flipIn(file, pagesOf(file, DataPage, SystemCataloguePage) << SystemCataloguePage,
                          size, QStringLiteral("system tables"), how);
        case 3:
            return flipIn(file, pagesOf(file, TableDefinitionPage), size,
                          QStringLiteral("table definition"), how);
        case 4:
            return flipIn(file, pagesOf(file, DataPage), size, QStringLiteral("data page"), how);
        // Reached for a draw of 5, the last value bounded(6) can give.
        default: {
            QList<qsizetype> all;
            for (qsizetype p = 0; (p + 1) * size <= file.size(); ++p)
                all << p;
            return flipIn(file, all, size, QStringLiteral("any page"), how);
        }
        }
    }

private:
    // Picks one page from the list and overwrites 1 to 8 bytes at random places in it. Two draws
    // may hit the same place, and a new value may equal the old one, so count is an upper limit on
    // the bytes that differ. An empty list returns the file as it came.
    QByteArray flipIn(QByteArray file, const QList<qsizetype> &pages, qsizetype size,
                      const QString &where, QString &how)
    {
        if (pages.isEmpty()) {
            how = where + QStringLiteral(": none, unchanged");
            return file;
        }
        const qsizetype page = pages[random_.bounded(pages.size())];
        const int count = 1 + int(random_.bounded(8));
        how = QStringLiteral("%1 bytes changed in %2 (page %3)").arg(count).arg(where).arg(page);
        for (int i = 0; i < count; ++i) {
            // With 4096-byte pages, page 3 and a drawn offset of 10 give byte 12298.
            const qsizetype at = page * size + random_.bounded(size);
            // Page 0 and the system catalogue page are listed without a look at the file's length,
            // so in a short file the place may lie past the end.
            if (at < file.size())
                file[at] = char(random_.bounded(256));
        }
        return file;
    }

    QRandomGenerator64 random_;
};

Outcome readWhole(const QString &path, const jet::JetReaderSetup &setup)
{
    try {
        const jet::JetReaderProcess reader(path, setup);
        bool damaged = reader.file().missingBytes > 0;
        for (const QString &table : reader.file().tables)
            reader.readTable(
                table, [](const jet::JetTableHeader &) {},
                [&](const QVariantList &, const QList<jet::DamagedValue> &values) {
                    damaged = damaged || !values.isEmpty();
                });
        return damaged ? Outcome::FinishedDamaged : Outcome::Finished;
    } catch (const db::DbError &error) {
        if (error.description().contains(QStringLiteral("made no progress")))
            return Outcome::WatchdogFired;
        if (error.description().contains(QStringLiteral("ended abnormally")))
            return Outcome::ReaderCrashed;
        return Outcome::Refused;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads mutated Jet files through the reader."));
    parser.addHelpOption();
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("Files to read."),
                                   QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed."),
                                  QStringLiteral("seed"), QStringLiteral("1"));
    const QCommandLineOption watchdog(QStringLiteral("watchdog"),
                                      QStringLiteral("Seconds without progress."),
                                      QStringLiteral("seconds"), QStringLiteral("5"));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Keep files whose reader crashed or hung here."),
                                  QStringLiteral("dir"));
    parser.addOptions({count, seed, watchdog, keep});
    parser.process(app);

    QTextStream out(stdout);
    const QList<QByteArray> files = corpus();
    if (files.isEmpty()) {
        out << "no test files under " << SKYFOLIO_JET_TEST_DATA << '\n';
        return 1;
    }
    jet::JetReaderSetup setup;
    setup.program = QStringLiteral(SKYFOLIO_JET_READER);
    setup.watchdog = std::chrono::seconds(parser.value(watchdog).toInt());
    Mutator mutator(parser.value(seed).toULongLong());
    QRandomGenerator pick(parser.value(seed).toUInt());
    QTemporaryDir work;
    std::map<Outcome, int> outcomes;
    qint64 slowest = 0;
    QElapsedTimer total;
    total.start();
    const int n = parser.value(count).toInt();
    for (int i = 0; i < n; ++i) {
        QString how;
        const QByteArray mutated = mutator.mutate(files[pick.bounded(files.size())], how);
        const QString path = work.filePath(QStringLiteral("fuzz-%1.mdb").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(mutated) != mutated.size())
            return 1;
        file.close();
        QElapsedTimer one;
        one.start();
        const Outcome outcome = readWhole(path, setup);
        slowest = std::max(slowest, one.elapsed());
        ++outcomes[outcome];
        if (outcome == Outcome::ReaderCrashed || outcome == Outcome::WatchdogFired) {
            out << i << ": " << outcomeName(outcome) << " (" << how << ")\n";
            if (parser.isSet(keep))
                QFile::copy(path, QDir(parser.value(keep)).filePath(QFileInfo(path).fileName()));
        }
        QFile::remove(path);
    }
    out << "files: " << n << ", seed " << parser.value(seed) << '\n';
    for (const auto &[outcome, times] : outcomes)
        out << outcomeName(outcome) << ": " << times << '\n';
    out << "total time: " << double(total.elapsed()) / 1000
        << " s, slowest file: " << double(slowest) / 1000 << " s\n";
    return 0;
}
