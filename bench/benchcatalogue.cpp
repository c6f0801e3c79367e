/*
 * Makes the catalogue files the benchmarks run on and hands out connections to them. A request
 * goes through a per-process map to prepare(), which reuses the file on disk or generates it, so a
 * catalogue is built at most once per kind and entry count in a process. sharedDatabase() keeps
 * one connection per kind on top of that. runCatalogueBenchmarks() sets up Qt and the benchmark
 * library, runs what the caller registers, then closes the shared connections before the engine.
 */
#include "benchcatalogue.h"

#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "tools/make-catalogue/cataloguemaker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::uint64_t Seed = 20240601;
const QString Password = QStringLiteral("bench-secret"); // fixture data only

std::map<Protection, std::shared_ptr<db::Database>> &shared()
{
    static std::map<Protection, std::shared_ptr<db::Database>> databases;
    return databases;
}

// Plain with 1000000 entries lives in the directory plain-1000000-seed20240601. Only the existence
// of the catalogue file in it decides between reuse and generation.
BenchCatalogue prepare(Protection protection, qint64 entries)
{
    QDir root(benchDataDirectory());
    if (!root.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create " + root.path().toStdString());
    // Count and seed in the name: a different recipe never reuses a stale file.
    const QString name = QStringLiteral("%1-%2-seed%3")
                             .arg(QLatin1String(protectionName(protection)))
                             .arg(entries)
                             .arg(Seed);
    const QString finished = root.filePath(name);

    BenchCatalogue result;
    // Already the final path, though on a first run nothing is there until the rename below.
    result.path = QDir(finished).filePath(catalogue::CatalogueFileName);
    if (protection == Protection::Password)
        result.connect = QStringLiteral(";pwd=") + Password;
    if (QFileInfo::exists(result.path)) {
        // A catalogue cached by an older build gets the indexes the program adds at start.
        const auto database = openCatalogue(result.path, result.connect);
        catalogue::ensureIndexes(*database);
        database->close();
        return result;
    }

    // Built under another name and renamed when complete, so an interrupted run is redone.
    const QString partial = finished + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    // A directory without its catalogue file can still be here, and it would stand in the way of
    // the rename.
    QDir(finished).removeRecursively();
    if (!QDir().mkpath(partial))
        throw std::runtime_error("cannot create " + partial.toStdString());
    CatalogueRecipe recipe;
    recipe.path = QDir(partial).filePath(catalogue::CatalogueFileName);
    recipe.password = protection == Protection::Password ? Password : QString();
    recipe.entries = entries;
    recipe.seed = Seed;
    // Beside the catalogue directories rather than inside one, so the pictures survive the
    // removals above and are shared by every recipe under this root.
    recipe.pictureDirectory = root.filePath(QStringLiteral("pictures"));
    recipe.pictures = 3;
    recipe.largePictures = 0;

    // Goes to stderr, which leaves stdout to the benchmark report.
    std::fprintf(stderr, "Generating the %lld-entry %s catalogue in %s (first run only)...\n",
                 static_cast<long long>(entries), protectionName(protection),
                 qPrintable(QDir::toNativeSeparators(finished)));
    QElapsedTimer timer;
    timer.start();
    makeCatalogue(recipe);
    if (!QDir().rename(partial, finished))
        throw std::runtime_error("cannot rename " + partial.toStdString());
    std::fprintf(stderr, "  done in %.1f s\n", double(timer.elapsed()) / 1000.0);
    return result;
}

} // namespace

const char *protectionName(Protection protection)
{
    // Also part of the cached directory's name, so changing a word here makes the catalogues be
    // generated again.
    return protection == Protection::Plain ? "plain" : "protected";
}

QString benchDataDirectory()
{
    const QString fromEnvironment = qEnvironmentVariable("SKYFOLIO_BENCH_DIR");
    return fromEnvironment.isEmpty() ? QString::fromUtf8(SKYFOLIO_BENCH_DEFAULT_DIR)
                                     : fromEnvironment;
}

qint64 benchEntries()
{
    bool ok = false;
    const qint64 entries = qEnvironmentVariable("SKYFOLIO_BENCH_ENTRIES").toLongLong(&ok);
    // Text that is no number, and any count up to 100, falls back to the default: "100" gives
    // 1000000, "101" gives 101.
    return ok && entries > 100 ? entries : 1000000;
}

const BenchCatalogue &benchCatalogue(Protection protection)
{
    return benchCatalogue(protection, benchEntries());
}

const BenchCatalogue &benchCatalogue(Protection protection, qint64 entries)
{
    // Map nodes never move, so references handed out earlier stay valid as catalogues are added.
    // If prepare() throws, nothing is stored and the next call tries again.
    static std::map<std::pair<Protection, qint64>, BenchCatalogue> prepared;
    const std::pair key(protection, entries);
    auto it = prepared.find(key);
    if (it == prepared.end())
        it = prepared.emplace(key, prepare(protection, entries)).first;
    return it->second;
}

std::shared_ptr<db::Database> openCatalogue(const QString &path, const QString &connect)
{
    db::OpenOptions options;
    options.connect = connect;
    return db::DbEngine::instance().openDatabase(path, options);
}

std::shared_ptr<db::Database> sharedDatabase(Protection protection)
{
    auto &databases = shared();
    auto &database = databases[protection];
    // Null on the first request or after a failed open; a connection closed in the meantime is
    // replaced too.
    if (!database || !database->isOpen()) {
        const BenchCatalogue &catalogue = benchCatalogue(protection);
        database = openCatalogue(catalogue.path, catalogue.connect);
    }
    return database;
}

void closeSharedDatabases()
{
    for (auto &[protection, database] : shared()) {
        if (database)
            database->close();
    }
    shared().clear();
}

int runCatalogueBenchmarks(int argc, char **argv, const std::function<void()> &registerBenchmarks)
{
    // Must precede the QGuiApplication, which picks its platform when constructed. A value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes the library's own flags out of argv; whatever is left, Qt options included, ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QGuiApplication app(argc, argv);
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    closeSharedDatabases();
    db::DbEngine::instance().closeAll();
    benchmark::Shutdown();
    return 0;
}
