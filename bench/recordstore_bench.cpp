// bench_recordstore: timings and memory of the record store on a large catalogue, each case
// for a plain and a password-protected file. See README.md beside this file.
#include "benchcatalogue.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/sightings.h"
#include "catalogue/schema/sortorders.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "procmemory.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

constexpr qint64 PageSize = 50;
constexpr int NewEntries = 1000;

// The pattern starts with a wildcard, so there is no fixed beginning by which an index could
// narrow the search.
const catalogue::CatalogueQuery AirlineLikeSearch =
    catalogue::CatalogueQuery::search(QStringLiteral("Airline"), QStringLiteral("*lm*"));
// The comparison also leaves out null airlines, since null<>'' is not true in SQL.
const QString DistinctAirlinesSource =
    QStringLiteral("select distinct airline from spotlog where airline<>''");

double mib(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The library does not expect exceptions from a benchmark body; report them as an error.
template <typename Body> void guarded(benchmark::State &state, Body body)
{
    // A DbError is caught by itself so that its number gets into the message. Either handler ends
    // only this case, and the benchmarks after it still run.
    try {
        body();
    } catch (const db::DbError &error) {
        state.SkipWithError(qPrintable(
            QStringLiteral("DbError %1: %2").arg(error.number()).arg(error.description())));
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}

// What the program does when a list is shown or searched: refresh() on a data control whose
// connection is already open (the first refresh, which opens it, is reported apart).
void refreshSource(benchmark::State &state, Protection protection,
                   const catalogue::CatalogueQuery &query)
{
    guarded(state, [&] {
        const BenchCatalogue &catalogue = benchCatalogue(protection);
        // Opened first because the control is given no password, which matters for the protected
        // file.
        sharedDatabase(protection); // the data control opens by path alone
        db::DataControl control;
        control.setDatabaseName(catalogue.path);
        control.setRecordSource(query.select());
        QElapsedTimer first;
        first.start();
        control.refresh();
        // Taken before the loop, so the cost of opening the connection appears in its own counter
        // and not in the timed refreshes.
        const double firstMs = milliseconds(first);
        for (auto _ : state)
            control.refresh();
        state.counters["rows"] = double(control.recordset()->recordCount());
        state.counters["first_refresh_ms"] = firstMs;
        control.closeDatabase();
    });
}

// A screenful of the all-records list somewhere in the middle: every field of 50 rows.
void readPage(benchmark::State &state, Protection protection)
{
    guarded(state, [&] {
        const auto database = sharedDatabase(protection);
        const auto recordset =
            database->openRecordset(catalogue::CatalogueQuery::allRecords().select());
        const qint64 count = recordset->recordCount();
        const int fields = recordset->fieldCount();
        // With 49 rows the upper bound of the distribution below would be -1, under its lower
        // bound, which the standard library does not permit.
        if (count < PageSize) {
            state.SkipWithError("catalogue too small");
            return;
        }
        // A new place every time: the recordset keeps recently read pages of rows.
        std::mt19937_64 random(7);
        // Both bounds are included: with 1,000,000 rows the last possible start is 999,950, and
        // its page ends at row 999,999. The fixed seed gives the same series of places in each run
        // over the same number of rows.
        std::uniform_int_distribution<qint64> firstRow(0, count - PageSize);
        qint64 present = 0;
        for (auto _ : state) {
            const qint64 first = firstRow(random);
            for (qint64 row = first; row < first + PageSize; ++row) {
                for (int field = 0; field < fields; ++field) {
                    const QVariant value = recordset->valueAt(row, field);
                    // Counts the values that are not invalid variants. The sum and DoNotOptimize
                    // keep the compiler from dropping reads whose results are otherwise unused.
                    present += value.isValid();
                    benchmark::DoNotOptimize(value);
                }
            }
        }
        benchmark::DoNotOptimize(present);
        state.counters["fields"] = fields;
    });
}

void countDistinctAirlines(benchmark::State &state, Protection protection)
{
    guarded(state, [&] {
        const auto database = sharedDatabase(protection);
        qint64 airlines = 0;
        for (auto _ : state) {
            // Opened anew in each turn, so the query itself is timed. Every row is a different
            // airline, and the row count is therefore the number of airlines.
            const auto recordset = database->openRecordset(DistinctAirlinesSource);
            airlines = recordset->recordCount();
        }
        state.counters["airlines"] = double(airlines);
    });
}

// The line under the registration box: the entries of a registration spelt another way.
void seenBefore(benchmark::State &state, Protection protection)
{
    guarded(state, [&] {
        const auto database = sharedDatabase(protection);
        QStringList registrations;
        // Takes samples from the whole table instead of its first rows. With rowids 1 to 1,000,000
        // the multiples of 4999 run up to 999,800, which makes exactly 200.
        database->scan(QStringLiteral("select Registration from spotlog where rowid % 4999 = 0 "
                                      "limit 200"),
                       [&](const db::Statement &row) {
                           // PH-BUA becomes phbua, so the lookup has to find entries across a
                           // difference in letter case and hyphens.
                           registrations << row.value(0).toString().toLower().remove(u'-');
                           return true;
                       });
        if (registrations.isEmpty()) {
            state.SkipWithError("catalogue too small");
            return;
        }
        // Runs on through the turns and wraps at the end of the list. With 200 registrations and
        // the 200 turns registered below, each is looked up once.
        qsizetype next = 0;
        qint64 found = 0;
        for (auto _ : state)
            found += qint64(
                catalogue::findSightings(*database, registrations[next++ % registrations.size()])
                    .entries.size());
        // An average over all turns: 500 entries found in 200 lookups give 2.5.
        state.counters["entries_per_lookup"] = double(found) / double(state.iterations());
    });
}

// Makes the rows before the timing starts. Values are matched to fields by position alone, so
// their order here has to follow the columns of the all-records select. The registrations run from
// PH-B000 to PH-B999 without a repeat, while airlines and types recur every 7 and 5 entries.
QList<QVariantList> newEntries(int fields)
{
    QList<QVariantList> entries;
    for (int i = 0; i < NewEntries; ++i) {
        QVariantList entry;
        entry << QStringLiteral("Bench Air %1").arg(i % 7) << QStringLiteral("Benchland")
              << QStringLiteral("Fokker F27-%1").arg(100 + i % 5)
              << QStringLiteral("PH-B%1").arg(i, 3, 10, QLatin1Char('0'))
              << QString::number(20000 + i) << QStringLiteral("Eelde")
              << QStringLiteral("Added by the benchmark") << QVariant() << QString::number(i % 40)
              << QString::number(i % 12) << QString::number(i % 50) << QVariant()
              << QStringLiteral("01-06-2024") << QStringLiteral("B");
        // Fits the fourteen values to the recordset: with 16 fields two nulls are added, and with
        // 10 the loop does nothing and resize() cuts the last four. Every row then has exactly one
        // value for each field.
        while (entry.size() < fields)
            entry << QVariant();
        entry.resize(fields);
        entries << entry;
    }
    return entries;
}

// A copy of a bench catalogue for one case to change, gone with the case.
struct ScratchCopy
{
    explicit ScratchCopy(const BenchCatalogue &catalogue)
        : directory(QDir(benchDataDirectory()).filePath(QStringLiteral("scratch-XXXXXX"))),
          path(QDir(directory.path()).filePath(catalogue::CatalogueFileName)),
          made(directory.isValid() && QFile::copy(catalogue.path, path))
    {
    }

    QTemporaryDir directory;
    QString path;
    bool made;
};

// AddNew + Update one entry at a time, as the entry form saves them, on a copy of the large
// catalogue made for this process and removed afterwards.
void addNewEntries(benchmark::State &state, Protection protection)
{
    guarded(state, [&] {
        const BenchCatalogue &catalogue = benchCatalogue(protection);
        const ScratchCopy scratch(catalogue);
        if (!scratch.made) {
            state.SkipWithError("cannot copy the catalogue");
            return;
        }
        const QString &path = scratch.path;
        auto database = openCatalogue(path, catalogue.connect);
        auto recordset = database->openRecordset(catalogue::CatalogueQuery::allRecords().select());
        const qint64 before = recordset->recordCount();
        const QList<QVariantList> entries = newEntries(recordset->fieldCount());
        for (auto _ : state) {
            for (const QVariantList &entry : entries) {
                recordset->addNew();
                for (int field = 0; field < entry.size(); ++field)
                    recordset->setValue(field, entry.at(field));
                recordset->update();
            }
        }
        state.counters["added"] = double(recordset->recordCount() - before);
        state.counters["entries_per_s"] = benchmark::Counter(
            double(state.iterations()) * NewEntries, benchmark::Counter::kIsRate);
        recordset.reset();
        database->close();
    });
}

// The used pages of a catalogue file, free pages left out.
qint64 usedPages(db::Database &database)
{
    const auto pages = [&](const QString &pragma) {
        return database.openRecordset(pragma)->valueAt(0, 0).toLongLong();
    };
    return pages(QStringLiteral("PRAGMA page_count")) -
           pages(QStringLiteral("PRAGMA freelist_count"));
}

// The everyday growth of the ranks: 10,000 entries each dated later than all before, then
// 10,000 each of an airline sorting before all others, added one at a time to a 300-entry
// catalogue and keyed one at a time. Counters: the longest rank (limit 6) and the file's used size
// against the same entries keyed afresh (target within 10 %), as grown and after the next open.
void rankGrowth(benchmark::State &state)
{
    guarded(state, [&] {
        const BenchCatalogue &catalogue = benchCatalogue(Protection::Plain, 300);
        const ScratchCopy scratch(catalogue);
        if (!scratch.made) {
            state.SkipWithError("cannot copy the catalogue");
            return;
        }
        const QString &path = scratch.path;
        auto database = openCatalogue(path, catalogue.connect);
        auto recordset = database->openRecordset(catalogue::CatalogueQuery::allRecords().select());
        constexpr int Added = 10'000;
        const QDate first(2030, 1, 1);
        int made = 0;
        const auto add = [&](const QString &airline, const QString &date) {
            const QString registration =
                QStringLiteral("PH-G%1").arg(made++, 5, 10, QLatin1Char('0'));
            recordset->addNew();
            recordset->setValue(catalogue::column::Airline, airline);
            recordset->setValue(catalogue::column::Registration, registration);
            recordset->setValue(catalogue::column::DateM, date);
            recordset->update();
            // The line under the registration box reads through the keys after each entry, as
            // the entry form does; the read keys the entries stored since.
            catalogue::findSightings(*database, registration);
        };
        for (auto _ : state) {
            for (int i = 0; i < Added; ++i)
                add(QStringLiteral("KLM"), first.addDays(i).toString(Qt::ISODate));
            for (int i = 0; i < Added; ++i) // digits sort before letters, the lower first
                add(QStringLiteral("%1").arg(Added - i, 5, 10, QLatin1Char('0')),
                    QStringLiteral("2029-12-31"));
        }
        recordset.reset();
        state.counters["longest_rank"] =
            database
                ->openRecordset(
                    QStringLiteral("select max(length(rank)) from spotlog_sortkeys_ranks"))
                ->valueAt(0, 0)
                .toDouble();
        const double grown = double(usedPages(*database));
        database->close();
        db::DbEngine::instance().closeAll();

        // The same entries keyed afresh: the keys dropped, then made as a first open makes them.
        const QString afresh = path + QStringLiteral(".afresh");
        QFile::copy(path, afresh);
        database = openCatalogue(afresh, catalogue.connect);
        database->execute(QStringLiteral("DROP TABLE spotlog_sortkeys"));
        catalogue::ensureIndexes(*database);
        const double keyedAfresh = double(usedPages(*database));
        state.counters["grown_to_afresh"] = grown / keyedAfresh;
        database->close();
        // The next start: the indexes the entries were keyed into one by one are made again.
        database = openCatalogue(path, catalogue.connect);
        catalogue::ensureIndexes(*database);
        state.counters["reopened_to_afresh"] = double(usedPages(*database)) / keyedAfresh;
        // How much of the difference is the pages that ordered inserts leave half full.
        database->execute(QStringLiteral("VACUUM"));
        state.counters["vacuumed_to_afresh"] = double(usedPages(*database)) / keyedAfresh;
        database->close();
    });
}

// Memory of an open all-records key set. The connection's page cache is filled first by
// opening the same set once, so what grows afterwards is the key set, not cached pages.
void keySetMemory(benchmark::State &state, Protection protection)
{
    guarded(state, [&] {
        const auto database = sharedDatabase(protection);
        database->openRecordset(catalogue::CatalogueQuery::allRecords().select()).reset();
        // Only a trial of whether the kernel allows the reset. If it does not, the peak still
        // includes earlier work, and the counters that rest on it are left out below.
        const bool peakKnown = resetPeakRss();
        double peak = 0, held = 0, heap = 0;
        qint64 rows = 0;
        for (auto _ : state) {
            // Handing back free pages takes time of its own and is kept out of the opening's. It
            // comes before the readings, or the new key set could fill pages already resident and
            // seem to cost nothing.
            state.PauseTiming();
            releaseFreeHeap();
            state.ResumeTiming();
            const ProcMemory before = readProcMemory();
            const qint64 heapBefore = heapInUseBytes();
            // Reset after the RSS is read and just before the opening, so the peak read afterwards
            // belongs to this opening.
            resetPeakRss();
            auto recordset =
                database->openRecordset(catalogue::CatalogueQuery::allRecords().select());
            const ProcMemory after = readProcMemory();
            // From 300,000 KiB before to a peak of 402,400 KiB is 100. The unit is 1024 * 1024
            // bytes here, as in mib(), although the counters say MB. Each of the three figures
            // keeps its largest value over the turns.
            peak = std::max(peak, double(after.peakKiB - before.rssKiB) / 1024.0);
            held = std::max(held, double(after.rssKiB - before.rssKiB) / 1024.0);
            // The heap difference counts live allocations alone, so it is not affected by pages
            // that the allocator keeps or that were resident before.
            heap = std::max(heap, mib(heapInUseBytes() - heapBefore));
            rows = recordset->recordCount();
            state.PauseTiming();
            // The set is freed before the next turn takes its baseline, which would otherwise
            // include it.
            recordset.reset();
            state.ResumeTiming();
        }

        // A data control's refresh builds the new set while the old one is still open.
        db::DataControl control;
        control.setDatabaseName(benchCatalogue(protection).path);
        control.setRecordSource(catalogue::CatalogueQuery::allRecords().select());
        control.refresh(); // opens the connection and fills its page cache
        // Replaces a set once before the measurement, so that the measured refresh is not the
        // first to do so.
        control.refresh();
        releaseFreeHeap();
        const ProcMemory before = readProcMemory();
        resetPeakRss();
        // The baseline already includes the set the control holds, so the peak above it is the
        // extra memory needed while old and new exist together.
        control.refresh();
        const ProcMemory after = readProcMemory();
        control.closeDatabase();

        if (peakKnown) {
            state.counters["keyset_peak_MB"] = peak;
            state.counters["refresh_extra_MB"] = double(after.peakKiB - before.rssKiB) / 1024.0;
        }
        state.counters["keyset_rss_MB"] = held;
        state.counters["keyset_heap_MB"] = heap;
        state.counters["rows"] = double(rows);
    });
}

// Opening a protected catalogue: the login derives the key from the password, deliberately
// slowly; a later open of the same file in the run uses the key derived then.
void protectedOpen(benchmark::State &state, bool keyRemembered)
{
    guarded(state, [&] {
        const BenchCatalogue &made = benchCatalogue(Protection::Password, 100);
        QTemporaryDir directory;
        int copies = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // A new name for every turn, 1.mdb, 2.mdb and so on. With one name for all, the second
            // login would find the key derived by the first and no longer measure the derivation.
            const QString path = directory.filePath(QStringLiteral("%1.mdb").arg(++copies));
            QFile::copy(made.path, path); // a path the engine has no key for yet
            // For the reopening case the key is derived here, outside the timing. The timed open
            // below then passes no password and relies on the key the engine remembers for this
            // path.
            if (keyRemembered)
                openCatalogue(path, made.connect)->close();
            state.ResumeTiming();
            // The time covers closing as well as opening, in both cases.
            openCatalogue(path, keyRemembered ? QString() : made.connect)->close();
        }
    });
}

void registerBenchmarks()
{
    for (const bool remembered : {false, true})
        benchmark::RegisterBenchmark(
            remembered ? "ProtectedReopen" : "ProtectedLogin",
            [remembered](benchmark::State &state) { protectedOpen(state, remembered); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
    const Protection kinds[] = {Protection::Plain, Protection::Password};
    const auto name = [](const char *what, Protection protection) {
        return std::string(what) + '/' + protectionName(protection);
    };
    for (const Protection kind : kinds) {
        benchmark::RegisterBenchmark(name("AllRecordsRefresh", kind).c_str(),
                                     [kind](benchmark::State &state) {
                                         refreshSource(state, kind,
                                                       catalogue::CatalogueQuery::allRecords());
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
    for (const Protection kind : kinds) {
        benchmark::RegisterBenchmark(
            name("AirlineLikeSearch", kind).c_str(),
            [kind](benchmark::State &state) { refreshSource(state, kind, AirlineLikeSearch); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
    // The sort orders other than the default (measured above), and the linked-pictures search.
    for (const Protection kind : kinds) {
        for (const catalogue::SortOrder &order : catalogue::sortOrders()) {
            if (&order == &catalogue::sortOrders().front())
                continue;
            const auto query = catalogue::CatalogueQuery::ordered(order);
            const std::string title =
                "Order" + QString(order.caption).remove(QLatin1Char(' ')).toStdString();
            benchmark::RegisterBenchmark(
                name(title.c_str(), kind).c_str(),
                [kind, query](benchmark::State &state) { refreshSource(state, kind, query); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
        }
        benchmark::RegisterBenchmark(name("LinkedPicturesSearch", kind).c_str(),
                                     [kind](benchmark::State &state) {
                                         refreshSource(state, kind,
                                                       catalogue::CatalogueQuery::linkedPictures());
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
    // A heading clicked twice: the order led by the registration, turned round.
    for (const Protection kind : kinds) {
        const auto query = catalogue::CatalogueQuery::allRecords().reordered(
            catalogue::sortOrderLedBy(catalogue::column::Registration)->orderBy(true));
        benchmark::RegisterBenchmark(
            name("OrderRegistrationDescending", kind).c_str(),
            [kind, query](benchmark::State &state) { refreshSource(state, kind, query); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
    for (const Protection kind : kinds) {
        benchmark::RegisterBenchmark(name("SeenBefore", kind).c_str(),
                                     [kind](benchmark::State &state) { seenBefore(state, kind); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(200);
    }
    // Fixed counts: each run of a body opens a 1M key set first, which should happen once.
    for (const Protection kind : kinds) {
        benchmark::RegisterBenchmark(name("ReadPage50", kind).c_str(),
                                     [kind](benchmark::State &state) { readPage(state, kind); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(200);
    }
    for (const Protection kind : kinds) {
        benchmark::RegisterBenchmark(
            name("DistinctAirlines", kind).c_str(),
            [kind](benchmark::State &state) { countDistinctAirlines(state, kind); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
    for (const Protection kind : kinds) {
        benchmark::RegisterBenchmark(
            name("AddNew1000", kind).c_str(),
            [kind](benchmark::State &state) { addNewEntries(state, kind); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
    }
    benchmark::RegisterBenchmark("RankGrowth", rankGrowth)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    for (const Protection kind : kinds) {
        benchmark::RegisterBenchmark(name("KeySetMemory", kind).c_str(),
                                     [kind](benchmark::State &state) { keySetMemory(state, kind); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The registration is handed over as a function, so runCatalogueBenchmarks decides when it is
    // called.
    return runCatalogueBenchmarks(argc, argv, registerBenchmarks);
}
