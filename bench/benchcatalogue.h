#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace db {
class Database;
}

enum class Protection { Plain, Password };

const char *protectionName(Protection protection);

struct BenchCatalogue
{
    QString path;
    QString connect; // ";pwd=..." for the protected one, empty otherwise
};

// $SKYFOLIO_BENCH_DIR, or bench-data in the build directory.
QString benchDataDirectory();

// $SKYFOLIO_BENCH_ENTRIES (for profiling on a smaller file), 1,000,000 otherwise.
qint64 benchEntries();

// The catalogue of that kind, generated into the data directory the first time any run
// asks for it and reused afterwards.
const BenchCatalogue &benchCatalogue(Protection protection);
// The same with a given number of entries instead of benchEntries().
const BenchCatalogue &benchCatalogue(Protection protection, qint64 entries);

std::shared_ptr<db::Database> openCatalogue(const QString &path, const QString &connect);

// One open connection per kind, kept for the whole run: the protected file's key
// derivation is paid once, and the engine remembers its password for opens by path alone.
std::shared_ptr<db::Database> sharedDatabase(Protection protection);
void closeSharedDatabases();

// The whole main of a benchmark program on catalogues: offscreen (the demo pictures are drawn
// with fonts, no screen is needed), the benchmarks registerBenchmarks adds, the shared
// catalogues closed afterwards.
int runCatalogueBenchmarks(int argc, char **argv, const std::function<void()> &registerBenchmarks);
