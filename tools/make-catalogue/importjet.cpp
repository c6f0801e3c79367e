#include "importjet.h"

#include "catalogue/schema/jetimport.h"
#include "catalogue/schema/jetreadersetup.h"
#include "catalogue/store/picturepathmap.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/jet/jetpassword.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <atomic>
#include <csignal>

namespace {

// Nothing sets this back to false, so a cancel request holds for the rest of the process.
std::atomic<bool> cancelRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free); // set from a signal handler

void requestCancel(int)
{
    cancelRequested = true;
}

// The reading stops at the next message of the reader; the reader and the new file go.
void cancelOnTerminationSignals()
{
    // The zeroed structure leaves sa_flags at 0, so a blocking system call may return early with
    // EINTR instead of being restarted.
    struct sigaction action = {};
    action.sa_handler = requestCancel;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

jet::JetReaderSetup readerSetup(int timeoutSeconds)
{
    jet::JetReaderSetup setup = catalogue::jetReaderSetup();
    setup.watchdog = std::chrono::seconds(timeoutSeconds);
    setup.cancelled = [] { return cancelRequested.load(); };
    return setup;
}

QString refusalText(const QString &jetPath, const catalogue::JetImportReport &report)
{
    return QStringLiteral("%1 is damaged; these values cannot be read whole (--accept-damaged "
                          "imports them as far as they can be read, listed in a report):\n")
               .arg(jetPath) +
           catalogue::damageLines(report).join(QLatin1Char('\n'));
}

} // namespace

void importJetFile(const JetImportRequest &request, QTextStream &out, QTextStream &progress)
{
    using catalogue::JetImportError;
    if (QFileInfo::exists(request.outPath))
        throw JetImportError(
            QStringLiteral("%1 exists; it is not overwritten").arg(request.outPath));
    const QString stored = jet::jet4Password(request.jetPath);
    if (!stored.isEmpty() && request.password != stored)
        throw JetImportError(
            QStringLiteral("%1 has a database password; --password does not match it")
                .arg(request.jetPath));

    cancelOnTerminationSignals();
    const QString written = catalogue::unusedCatalogueNameBeside(request.outPath);
    int shown = -1;
    const catalogue::JetImportReport report = catalogue::writeCatalogueFromJet(
        request.jetPath, written, request.password,
        [&](int percent) {
            if (percent / 10 != shown / 10) {
                progress << "read " << percent << " %" << Qt::endl;
                shown = percent;
            }
        },
        readerSetup(request.readerTimeoutSeconds));
    if (report.isDamaged() && !request.acceptDamaged) {
        catalogue::removeImportedCatalogue(written);
        throw JetImportError(refusalText(request.jetPath, report));
    }
    const QString damageReport =
        report.isDamaged() ? catalogue::writeDamageReport(request.outPath, request.jetPath, report)
                           : QString();
    // QFile::rename never replaces a file that appeared meanwhile.
    if (cancelRequested || !QFile::rename(written, request.outPath)) {
        catalogue::removeImportedCatalogue(written);
        if (!damageReport.isEmpty())
            QFile::remove(damageReport);
        if (cancelRequested)
            throw catalogue::JetImportCancelled();
        throw JetImportError(
            QStringLiteral("cannot rename the new catalogue to %1").arg(request.outPath));
    }
    out << "table " << report.table << ": " << report.rowsInTable << " rows recorded, "
        << report.rowsRead << " read, " << report.rowsWritten << " written\n";
    if (!report.addedColumns.isEmpty())
        out << "columns added: " << report.addedColumns.join(QStringLiteral(", ")) << '\n';
    out << "Windows picture paths: " << report.windowsPaths << '\n';
    if (!damageReport.isEmpty())
        out << report.fileDamage.size() + report.damaged.size() << " damaged values, listed in "
            << damageReport << '\n';
}

namespace {

// Asks for exclusive access, as both callers change picture paths throughout the catalogue.
std::shared_ptr<db::Database> openExclusively(const QString &path, const QString &password)
{
    db::OpenOptions options;
    options.exclusive = true;
    options.connect = QStringLiteral(";pwd=") + password;
    return db::DbEngine::instance().openDatabase(path, options);
}

} // namespace

void mapPictures(const QString &path, const QString &password, const QString &prefix,
                 const QString &folder, QTextStream &out)
{
    // Checked before the database is opened, so a missing argument leaves the catalogue untouched.
    if (prefix.isEmpty() || folder.isEmpty())
        throw catalogue::JetImportError(
            QStringLiteral("--map-pictures needs a prefix and --to a folder"));
    // The temporary shared_ptr lives until the end of this statement, so the database stays open
    // for the whole call and this reference is released right after it.
    const catalogue::MappingPreview done =
        catalogue::applyPathMapping(*openExclusively(path, password), prefix, folder);
    out << done.entries << " entries mapped, " << done.existing << " of their pictures exist\n";
}

void unmapPictures(const QString &path, const QString &password, QTextStream &out)
{
    // The same lifetime holds here: the database is kept until the count has been printed.
    out << catalogue::undoPathMappings(*openExclusively(path, password))
        << " entries have their original picture paths again\n";
}
