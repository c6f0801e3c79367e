// bench_firstopen: the first open of a 1,000,000-entry catalogue written by another program,
// which makes the indexes of the catalogue's orders, side by side with the engine alone
// making the same indexes with its built-in NOCASE. See README.md beside this file.
#include "benchcatalogue.h"
#include "catalogue/schema/catalogueschema.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "procmemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>

namespace {

void runRaw(sqlite3 *handle, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// Every trigger, index and table but spotlog.
void keepOnlySpotlog(sqlite3 *handle)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(handle,
                       "SELECT type, name FROM sqlite_master WHERE sql IS NOT NULL AND "
                       "name <> 'spotlog' ORDER BY type = 'table'",
                       -1, &statement, nullptr);
    QStringList drops;
    while (sqlite3_step(statement) == SQLITE_ROW)
        drops << QStringLiteral("DROP %1 IF EXISTS \"%2\"")
                     .arg(QString::fromUtf8(
                              reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                              .toUpper(),
                          QString::fromUtf8(
                              reinterpret_cast<const char *>(sqlite3_column_text(statement, 1))));
    sqlite3_finalize(statement);
    for (const QString &drop : drops)
        runRaw(handle, drop);
}

// The plain bench catalogue as an import or a restore leaves it, without our order keys and
// indexes; made once beside it.
QString catalogueWithoutIndexes()
{
    const QString source = benchCatalogue(Protection::Plain).path;
    const QString directory = QFileInfo(source).absolutePath() + QStringLiteral("-noindex");
    const QString path = QDir(directory).filePath(QStringLiteral("Skyfolio.mdb"));
    if (QFile::exists(path))
        return path;
    const QString partial = path + QStringLiteral(".partial");
    QDir().mkpath(directory);
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        throw std::runtime_error("cannot copy the bench catalogue");
    sqlite3 *handle = nullptr;
    sqlite3_open(partial.toUtf8().constData(), &handle);
    keepOnlySpotlog(handle);
    runRaw(handle, QStringLiteral("VACUUM"));
    sqlite3_close(handle);
    if (!QFile::rename(partial, path))
        throw std::runtime_error("cannot rename the catalogue without indexes");
    return path;
}

// A fresh copy for one iteration; the copy is not timed.
class Copy
{
public:
    Copy() : directory_(QDir(benchDataDirectory()).filePath(QStringLiteral("firstopen-XXXXXX")))
    {
        if (!QFile::copy(catalogueWithoutIndexes(), path()))
            throw std::runtime_error("cannot copy the catalogue without indexes");
    }
    QString path() const { return directory_.filePath(QStringLiteral("Skyfolio.mdb")); }

private:
    QTemporaryDir directory_;
};

struct Peak
{
    Peak()
    {
        releaseFreeHeap();
        resetPeakRss();
        before = readProcMemory().rssKiB;
    }
    double growthMB() const { return double(readProcMemory().peakKiB - before) / 1024; }
    qint64 before;
};

// Times one first open per iteration on a fresh copy and reports its peak memory growth.
template <typename Open> void timeFirstOpens(benchmark::State &state, Open open)
{
    double peakGrowthMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Copy copy;
        const Peak peak;
        state.ResumeTiming();
        open(copy.path());
        state.PauseTiming();
        peakGrowthMB = peak.growthMB();
        db::DbEngine::instance().closeAll();
        state.ResumeTiming();
    }
    state.counters["peak_growth_MB"] = peakGrowthMB;
}

// What the program does behind the splash: the order keys and every index, with its progress
// reported.
void FirstOpenSkyfolio(benchmark::State &state)
{
    int reports = 0;
    timeFirstOpens(state, [&](const QString &path) {
        const auto database = db::DbEngine::instance().openDatabase(path);
        catalogue::ensureIndexes(*database, [&](int, int, double) { ++reports; });
        database->close();
    });
    state.counters["progress_reports"] = double(reports) / double(state.iterations());
}

// The engine alone: the same statements, its own NOCASE, the cache and helper threads the
// program gives it.
void FirstOpenEngine(benchmark::State &state)
{
    timeFirstOpens(state, [](const QString &path) {
        sqlite3 *handle = nullptr;
        sqlite3_open(path.toUtf8().constData(), &handle);
        runRaw(handle,
               QStringLiteral("PRAGMA cache_size = -%1").arg(catalogue::IndexBuildCacheKiB));
        runRaw(handle, QStringLiteral("PRAGMA threads = %1")
                           .arg(std::max(0, QThread::idealThreadCount() - 1)));
        // Each key's column as it stands: the engine knows no other comparison.
        for (const catalogue::CatalogueIndex &index : catalogue::catalogueIndexes()) {
            if (index.onEntries) {
                runRaw(handle, index.sql());
                continue;
            }
            QStringList columns;
            for (const db::ColumnKey &key : index.keys)
                columns << key.column;
            runRaw(handle, QStringLiteral("CREATE INDEX %1 ON spotlog (%2)")
                               .arg(index.name, columns.join(QLatin1Char(','))));
        }
        sqlite3_close(handle);
    });
}

BENCHMARK(FirstOpenEngine)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(FirstOpenSkyfolio)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Making the bench catalogue draws its pictures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
