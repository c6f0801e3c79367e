// bench_csv: exporting 1,000,000 entries to CSV. See README.md beside this file.
#include "benchcatalogue.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/csvexport.h"
#include "platform/db/dbengine.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The whole catalogue in the grid's default order, or in the table's own order. The export
// opens the file by its path alone, as the program does after its login.
void exportEntries(benchmark::State &state, Protection protection, const db::Select &source)
{
    const BenchCatalogue &catalogue = benchCatalogue(protection);
    sharedDatabase(protection); // the engine now knows the password
    QTemporaryDir directory(QDir(benchDataDirectory()).filePath(QStringLiteral("csv-XXXXXX")));
    const QString target = directory.filePath(QStringLiteral("entries.csv"));
    const std::atomic_bool cancel{false};
    catalogue::CsvExportOutcome outcome;
    for (auto _ : state) {
        outcome = catalogue::exportCsv(catalogue.path, source, target, {.byteOrderMark = true},
                                       cancel, {});
        if (outcome.error) {
            state.SkipWithError(outcome.error->toStdString().c_str());
            return;
        }
    }
    state.counters["entries"] = double(outcome.written);
    state.counters["MB"] = double(QFileInfo(target).size()) / (1 << 20);
}

void registerBenchmarks()
{
    for (const Protection protection : {Protection::Plain, Protection::Password}) {
        const std::string suffix = std::string("/") + protectionName(protection);
        benchmark::RegisterBenchmark(
            ("ExportDefaultOrder" + suffix).c_str(),
            [protection](benchmark::State &state) {
                exportEntries(state, protection, catalogue::CatalogueQuery::allRecords().select());
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(
            ("ExportTableOrder" + suffix).c_str(),
            [protection](benchmark::State &state) {
                exportEntries(state, protection, db::Select::wholeTable(QStringLiteral("spotlog")));
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runCatalogueBenchmarks(argc, argv, registerBenchmarks);
}
