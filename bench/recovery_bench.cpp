// bench_recovery: Recovery's copies against cp and sync of the same files on the same disk,
// each from a cold page cache where the machine lets us drop it.
#include "benchcatalogue.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "recovery/copyjobs.h"
#include "shared/programdirectory.h"
#include "tools/make-catalogue/cataloguemaker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// Also part of the data directory's name and of the throughput sums, so another count gets its own
// picture set.
constexpr int PictureCount = 10000;
// Must stay a multiple of 4, because writePictures fills the buffer as 32-bit words: 204,800 bytes
// are 51,200 words. Times PictureCount this is the 1,953.125 MB that both picture benchmarks move.
constexpr int PictureBytes = 200 * 1024;

QString pictureSetDirectory()
{
    return QDir(benchDataDirectory()).filePath(QStringLiteral("recovery-%1").arg(PictureCount));
}

QString programDirectory()
{
    return QDir(pictureSetDirectory()).filePath(QStringLiteral("program"));
}

QString picturesDirectory()
{
    return QDir(pictureSetDirectory()).filePath(QStringLiteral("pictures"));
}

QString scratch(const char *name)
{
    return QDir(pictureSetDirectory()).filePath(QString::fromLatin1(name));
}

// Each file is seeded with its own index, so a rebuilt set has the same bytes again while the
// files differ from one another. The content is noise under a .jpg name: good for copying, not for
// decoding.
void writePictures()
{
    QDir().mkpath(picturesDirectory());
    // May start uninitialized because each pass overwrites the whole buffer before writing it.
    QByteArray bytes(PictureBytes, Qt::Uninitialized);
    for (int i = 0; i < PictureCount; ++i) {
        QRandomGenerator(i).fillRange(reinterpret_cast<quint32 *>(bytes.data()), PictureBytes / 4);
        QFile file(QDir(picturesDirectory())
                       .filePath(QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the pictures");
    }
}

void writeCatalogue()
{
    const QString path = QDir(programDirectory()).filePath(QStringLiteral("Skyfolio.mdb"));
    QDir().mkpath(programDirectory());
    makeCatalogue(CatalogueRecipe{.path = path, .entries = 0, .pictures = 0, .largePictures = 0});
    const auto database = db::DbEngine::instance().openDatabase(path);
    // One transaction around all the inserts spares a commit for each of the 10,000 rows.
    database->beginTrans();
    // The link must repeat the name format of writePictures, i = 7 giving p00007.jpg; otherwise
    // the entries would point at files that do not exist.
    for (int i = 0; i < PictureCount; ++i)
        database->execute(
            QStringLiteral("insert into spotlog (Airline, PicLoc, Pic) values (?, ?, 'x')"),
            {QStringLiteral("Airline %1").arg(i),
             QDir(picturesDirectory())
                 .filePath(QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0')))});
    database->commitTrans();
    database->close();
}

// 10,000 entries linking 10,000 distinct 200 KB files, made on the first run.
void preparePictureSet()
{
    const QString done = QDir(pictureSetDirectory()).filePath(QStringLiteral("complete"));
    if (QFile::exists(done))
        return;
    std::fprintf(stderr, "Writing %d pictures of %d KB and their catalogue (first run only)...\n",
                 PictureCount, PictureBytes / 1024);
    // Without the marker the set may be half written, so it is rebuilt from nothing. This also
    // removes the scratch directories, which lie inside it.
    QDir(pictureSetDirectory()).removeRecursively();
    writePictures();
    writeCatalogue();
    // Written last: a run interrupted earlier leaves no marker and the next one starts over. Only
    // the file's existence counts, so it stays empty.
    QFile(done).open(QIODevice::WriteOnly);
}

// Syncs first, since the kernel can drop only clean pages. Returns false where the control file
// cannot be written, usually for want of root rights; the benchmark then still runs and reports
// cache_dropped as 0.
bool dropPageCache()
{
    ::sync();
    QFile control(QStringLiteral("/proc/sys/vm/drop_caches"));
    // QFile buffers the write, so a refusal by the kernel may show only at the flush.
    return control.open(QIODevice::WriteOnly) && control.write("3\n") == 2 && control.flush();
}

// Callers run this before the timed helper starts its clock, so deleting the previous copy is not
// counted.
void freshDirectory(const QString &path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

// Blocks until the shell ends. A shell that cannot start or crashes gives a negative result, so it
// throws just as a failing command does.
qint64 timedShell(const QString &command)
{
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}) != 0)
        throw std::runtime_error("failed: " + command.toStdString());
    return timer.elapsed();
}

// Runs the job on the calling thread and times only the job itself. A failure or a missed picture
// throws, because an incomplete copy would pass for a fast one. The result is stored in kept only
// on success.
qint64 timedJob(const recovery::Job &job, recovery::JobResult *kept = nullptr)
{
    QPromise<recovery::JobResult> promise;
    // The job is called directly, so nothing else would start the promise.
    promise.start();
    QElapsedTimer timer;
    timer.start();
    const recovery::JobResult result = job(promise);
    if (result.failure)
        throw std::runtime_error(result.failure->description.toStdString());
    if (result.missing > 0)
        throw std::runtime_error("pictures were missed");
    if (kept)
        *kept = result;
    return timer.elapsed();
}

// Quotes for /bin/sh. The path must not contain an apostrophe, which would end the quoting early.
QString quoted(const QString &path)
{
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

// One round: the baseline, then Recovery, both from a cold cache.
void compare(benchmark::State &state, const std::function<qint64()> &baseline,
             const std::function<qint64()> &ours, double megabytes)
{
    bool cold = true;
    qint64 baselineMs = 0, oursMs = 0;
    for (auto _ : state) {
        try {
            // The call stands left of && so that the cache is dropped even after an earlier
            // attempt failed; one failure keeps cold false for good.
            cold = dropPageCache() && cold;
            baselineMs = baseline();
            cold = dropPageCache() && cold;
            oursMs = ours();
        } catch (const std::exception &error) {
            // Errors end here as a skipped benchmark, so the caller's clean-up after compare still
            // runs.
            state.SkipWithError(error.what());
            return;
        }
        // Only Recovery's time becomes the benchmark's time; the baseline appears just as a
        // counter.
        state.SetIterationTime(double(oursMs) / 1000.0);
    }
    state.counters["baseline_ms"] = double(baselineMs);
    // Above 1 Recovery is slower: 3,000 ms against 2,000 ms gives 1.5. A time that rounds to 0 ms
    // gives 0 instead of a division by zero.
    state.counters["ratio"] = baselineMs > 0 ? double(oursMs) / double(baselineMs) : 0.0;
    state.counters["MB_per_s"] = oursMs > 0 ? megabytes * 1000.0 / double(oursMs) : 0.0;
    state.counters["cache_dropped"] = cold ? 1 : 0;
}

void pictureBackup(benchmark::State &state)
{
    preparePictureSet();
    shared::ProgramDirectory::setPath(programDirectory());
    const QString target = scratch("backup");
    compare(
        state,
        [&] {
            freshDirectory(target);
            // The trailing /. copies the directory's contents rather than the directory itself,
            // and sync puts the writing to disk inside the measured time.
            return timedShell(QStringLiteral("cp -r ") +
                              quoted(picturesDirectory() + QStringLiteral("/.")) +
                              QLatin1Char(' ') + quoted(target) + QStringLiteral(" && sync"));
        },
        [&] {
            freshDirectory(target);
            return timedJob(recovery::backupPictures(target));
        },
        double(PictureCount) * PictureBytes / (1 << 20));
}

void pictureRestore(benchmark::State &state)
{
    preparePictureSet();
    shared::ProgramDirectory::setPath(programDirectory());
    const QString backup = scratch("backup");
    // Reuses the backup that pictureBackup leaves behind; when only this benchmark is run, it
    // makes one first, untimed.
    if (!QFile::exists(QDir(backup).filePath(recovery::ManifestFileName))) {
        freshDirectory(backup);
        timedJob(recovery::backupPictures(backup));
    }
    const QString saved = picturesDirectory() + QStringLiteral(".kept");
    // Sets the originals aside by a rename, so both restores can write to the real place. The
    // backup has to exist by now, as it is made from these files.
    QDir().rename(picturesDirectory(), saved);
    compare(
        state,
        [&] {
            freshDirectory(picturesDirectory());
            // The pattern stays outside the quotes, or the shell would not expand it.
            return timedShell(QStringLiteral("cp ") + quoted(backup) + QStringLiteral("/*.jpg ") +
                              quoted(picturesDirectory()) + QStringLiteral(" && sync"));
        },
        [&] {
            QDir(picturesDirectory()).removeRecursively();
            recovery::JobResult planned;
            // The sum of three separately timed jobs. It includes the planning and the catalogue,
            // while the baseline copies the pictures alone.
            return timedJob(recovery::planPictureRestore(backup, {}), &planned) +
                   timedJob(recovery::restoreDatabase(
                       QDir(backup).filePath(QStringLiteral("Skyfolio.mdb")), {},
                       recovery::backupCatalogueShown(backup))) +
                   timedJob(recovery::restorePictures(planned.plan));
        },
        double(PictureCount) * PictureBytes / (1 << 20));
    // The restored copies must go first, since QDir::rename does not replace an existing
    // directory.
    QDir(picturesDirectory()).removeRecursively();
    QDir().rename(saved, picturesDirectory());
}

void databaseCopy(benchmark::State &state)
{
    const QString source = benchCatalogue(Protection::Plain).path;
    shared::ProgramDirectory::setPath(QFileInfo(source).path());
    // Lies in the picture set's directory even if that set was never made; lacking the marker, it
    // is still built when a picture benchmark needs it.
    const QString target = scratch("database");
    const QString copy = QDir(target).filePath(QStringLiteral("Skyfolio.mdb"));
    compare(
        state,
        [&] {
            freshDirectory(target);
            return timedShell(QStringLiteral("cp ") + quoted(source) + QLatin1Char(' ') +
                              quoted(copy) + QStringLiteral(" && sync"));
        },
        [&] {
            freshDirectory(target);
            return timedJob(recovery::saveDatabase(copy));
        },
        double(QFileInfo(source).size()) / (1 << 20));
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The 1,000,000-entry catalogue's pictures are drawn, which needs a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must follow the setting of QT_QPA_PLATFORM, which is read when the application is
    // constructed. A platform chosen by the user is kept.
    QGuiApplication app(argc, argv);
    for (const auto &[name, run] :
         {std::pair{"PictureBackup", &pictureBackup}, std::pair{"PictureRestore", &pictureRestore},
          std::pair{"DatabaseCopy/1000000", &databaseCopy}}) {
        // Manual time is required because compare reports its own; one iteration means one
        // baseline copy and one by Recovery.
        benchmark::RegisterBenchmark(name, run)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    db::DbEngine::instance().closeAll();
    benchmark::Shutdown();
    return 0;
}
