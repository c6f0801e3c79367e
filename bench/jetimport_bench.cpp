// bench_jetimport: import of a 100,000-entry Jet 4 catalogue into a new catalogue file.
// See README.md beside this file.
#include "catalogue/schema/jetimport.h"
#include "platform/db/dbengine.h"
#include "procmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// The file name in largeJetFile() carries the count separately, and an existing file is reused, so
// another count needs another name too.
constexpr qint64 Entries = 100000;

QString dataDirectory()
{
    const QString chosen = qEnvironmentVariable("SKYFOLIO_BENCH_DIR");
    return chosen.isEmpty() ? QStringLiteral(SKYFOLIO_BENCH_DEFAULT_DIR) : chosen;
}

// Made once by repeating the data pages of a test file (make_large_jet.py).
QString largeJetFile()
{
    // The script writes into this directory, and the benchmark later makes its temporary
    // directories there.
    QDir().mkpath(dataDirectory());
    const QString path = QDir(dataDirectory()).filePath(QStringLiteral("jet4-100k.mdb"));
    if (QFile::exists(path))
        return path;
    // Blocks until the script ends. A python3 that cannot be started gives a negative status, so
    // it ends in the same exception.
    const int status =
        QProcess::execute(QStringLiteral("python3"),
                          {QStringLiteral(SKYFOLIO_BENCH_SOURCE_DIR "/make_large_jet.py"),
                           QStringLiteral(SKYFOLIO_JET_TEST_DATA "/spotlog-jet4-v2000.mdb"), path,
                           QString::number(Entries)});
    if (status != 0)
        throw std::runtime_error("make_large_jet.py failed");
    return path;
}

void ImportJet100k(benchmark::State &state)
{
    // Fetched before the loop, so generating the file is never timed.
    const QString jet = largeJetFile();
    qint64 rows = 0;
    double peakGrowthMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new directory each time, so every import writes a file that does not exist yet.
        QTemporaryDir directory(QDir(dataDirectory()).filePath(QStringLiteral("import-XXXXXX")));
        releaseFreeHeap();
        resetPeakRss();
        // Read after the heap release and the peak reset, so the growth counts from this
        // iteration's start: 51200 KiB before and a peak of 153600 KiB give 100.
        const qint64 before = readProcMemory().rssKiB;
        state.ResumeTiming();

        rows = catalogue::writeCatalogueFromJet(
                   jet, directory.filePath(QStringLiteral("Skyfolio.mdb")), {}, {},
                   {QStringLiteral(SKYFOLIO_JET_READER), std::chrono::seconds(15), {}})
                   .rowsWritten;

        state.PauseTiming();
        peakGrowthMB = double(readProcMemory().peakKiB - before) / 1024;
        // Closes the databases before the directory's destructor deletes the files at the end of
        // the iteration.
        db::DbEngine::instance().closeAll();
        state.ResumeTiming();
    }
    // Both counters hold the last iteration's values, not a sum or a maximum.
    state.counters["rows"] = double(rows);
    state.counters["peak_growth_MB"] = peakGrowthMB;
}
// Wall time, so work done outside the benchmark's thread counts as well.
BENCHMARK(ImportJet100k)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
