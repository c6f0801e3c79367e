// bench_maintenance: the statistics count and the maintenance tools on 1,000,000 entries.
// See README.md beside this file.
#include "bench/nopauseclock.h"
#include "benchcatalogue.h"
#include "catalogue/maintenance/adminpanel.h"
#include "catalogue/maintenance/brokenlinks.h"
#include "catalogue/maintenance/deleteform.h"
#include "catalogue/maintenance/unusedpictures.h"
#include "catalogue/maintenance/verifyform.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/statistics/statspanel.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/messagebox.h"
#include "shared/programdirectory.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A tool window's control, found as a user finds it: by its name.
template <typename T> T *child(const QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

constexpr int WalkDirectories = 1000;
constexpr int CheckFiles = 10000;

// A program directory holding a catalogue as Skyfolio.mdb: a hard link of a kept file, or a
// copy when the run changes it.
class ProgramDirectory
{
public:
    ProgramDirectory(const BenchCatalogue &catalogue, bool copy)
        : directory_(QDir(benchDataDirectory()).filePath(QStringLiteral("maintenance-XXXXXX")))
    {
        const QString target = directory_.filePath(catalogue::CatalogueFileName);
        const bool placed = copy ? QFile::copy(catalogue.path, target)
                                 : ::link(QFile::encodeName(catalogue.path).constData(),
                                          QFile::encodeName(target).constData()) == 0;
        if (!placed)
            throw std::runtime_error("cannot place the catalogue");
        shared::ProgramDirectory::setPath(directory_.path());
        if (!catalogue.connect.isEmpty()) // the engine remembers the password for this path
            openCatalogue(target, catalogue.connect)->close();
    }

private:
    QTemporaryDir directory_;
};

// The main window on the program directory's catalogue, without the splash's pause; any
// message box is a failure.
class Window
{
public:
    Window()
    {
        ui::MessageBoxes::setResponder([this](const ui::Message &message) {
            failure = message.text;
            return ui::MessageAnswer::Ok;
        });
        if (!form.Form_Load())
            throw std::runtime_error("the catalogue did not load");
        form.show();
    }

    ~Window()
    {
        form.close();
        ui::MessageBoxes::setResponder({});
        db::DbEngine::instance().closeAll();
    }

    NoPauseClock noPause;
    catalogue::Form1 form{noPause};
    QString failure;
};

// The longest time the event loop did not turn while work ran; the last pause, which ends
// with the work's finish, is kept apart.
class StallWatch
{
public:
    // A 5 ms tick rather than a busy one, which would take a core from the work it watches.
    static constexpr qint64 TickMs = 5;

    StallWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(int(TickMs));
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, clock_.restart() - TickMs); });
        clock_.start();
        timer_.start();
    }

    // Called as the work reports its end: the pause since the last turn.
    qint64 finish()
    {
        timer_.stop();
        return clock_.elapsed();
    }

    qint64 longestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

template <typename Signal, typename Sender> void waitFor(Sender *sender, Signal signal)
{
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    loop.exec();
}

// ------------------------------------------------------------ the walk catalogue

QString walkPicturesDirectory()
{
    return QDir(benchDataDirectory()).filePath(QStringLiteral("walk-pictures"));
}

QString walkPath(qint64 i)
{
    return walkPicturesDirectory() + QStringLiteral("/d%1/p%2.jpg")
                                         .arg(i % WalkDirectories, 3, 10, QLatin1Char('0'))
                                         .arg(i, 7, 10, QLatin1Char('0'));
}

bool present(qint64 i)
{
    return i % 20 != 7; // 95 %
}

// Entries with distinct picture paths in 1,000 directories, 95 % of the files there (empty),
// and a directory of 10,000 files none of which is linked. Made once.
const BenchCatalogue &walkCatalogue()
{
    static BenchCatalogue made = [] {
        const qint64 entries = benchEntries();
        BenchCatalogue result{
            QDir(benchDataDirectory()).filePath(QStringLiteral("walk-%1.mdb").arg(entries)),
            QString()};
        if (QFile::exists(result.path))
            return result;
        const QDir pictures(walkPicturesDirectory());
        for (int d = 0; d < WalkDirectories; ++d)
            pictures.mkpath(QStringLiteral("d%1").arg(d, 3, 10, QLatin1Char('0')));
        pictures.mkpath(QStringLiteral("check"));
        for (int f = 0; f < CheckFiles; ++f)
            QFile(pictures.filePath(QStringLiteral("check/c%1.jpg").arg(f)))
                .open(QIODevice::WriteOnly);
        const QString partial = result.path + QStringLiteral(".part");
        QFile::remove(partial);
        {
            const auto database = db::DbEngine::instance().createDatabase(partial);
            catalogue::createSpotlog(*database, catalogue::Layout::Current);
            database->beginTrans();
            for (qint64 i = 0; i < entries; ++i) {
                const QString path = walkPath(i);
                if (present(i))
                    QFile(path).open(QIODevice::WriteOnly);
                database->execute(QStringLiteral("insert into spotlog (Airline, Country, Type, "
                                                 "Registration, PicLoc, Pic) values (?, ?, ?, "
                                                 "?, ?, 'x')"),
                                  {QStringLiteral("Airline%1").arg(i % 500),
                                   QStringLiteral("Country%1").arg(i % 90),
                                   QStringLiteral("Type%1").arg(i % 300),
                                   QStringLiteral("PH-%1").arg(i), path});
            }
            database->commitTrans();
            catalogue::ensureIndexes(*database);
            database->close();
        }
        db::DbEngine::instance().closeAll();
        QFile::rename(partial, result.path);
        return result;
    }();
    return made;
}

// ------------------------------------------------------------ benchmarks

void ChartCMD(benchmark::State &state, Protection protection)
{
    try {
        ProgramDirectory directory(benchCatalogue(protection), false);
        Window window;
        auto *panel = window.form.statsPanel();
        for (auto _ : state) {
            panel->ChartCMD->click(); // the counts and the final refresh of the grid
            benchmark::DoNotOptimize(window.form.session().recordset()->recordCount());
        }
        if (!window.failure.isEmpty())
            state.SkipWithError(qPrintable(window.failure));
        state.counters["rows"] = double(window.form.session().recordset()->recordCount());
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}

// Each of the panel's four counts alone, on a connection kept open.
void Count(benchmark::State &state, const char *sql)
{
    const auto database = sharedDatabase(Protection::Plain);
    qint64 amount = 0;
    for (auto _ : state) {
        const auto result =
            database->openRecordset(QString::fromUtf8(sql), db::RecordsetType::Snapshot);
        amount = result->value(0).toLongLong();
    }
    state.counters["amount"] = double(amount);
}

// The bare file-system cost the walk is measured against: stat() of every path, held in
// memory, in the walk's order.
void StatLoop(benchmark::State &state)
{
    walkCatalogue();
    std::vector<QByteArray> paths;
    const qint64 entries = benchEntries();
    paths.reserve(size_t(entries));
    for (qint64 i = 0; i < entries; ++i)
        paths.push_back(QFile::encodeName(walkPath(i)));
    qint64 missing = 0;
    for (auto _ : state) {
        missing = 0;
        struct stat info;
        for (const QByteArray &path : paths)
            missing += ::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode);
    }
    state.counters["missing"] = double(missing);
}

// The walk as the worker runs it, on the benchmark's thread.
void WalkWorker(benchmark::State &state)
{
    const BenchCatalogue &catalogue = walkCatalogue();
    const std::atomic_bool cancel = false;
    catalogue::WalkOutcome outcome;
    for (auto _ : state) {
        outcome =
            catalogue::walkBrokenLinks(catalogue.path, cancel, [](catalogue::WalkProgress) {});
    }
    state.counters["broken"] = double(outcome.broken);
    state.counters["walked"] = double(outcome.walked);
}

// "Execute" in the verification window until its list is complete, the main window's
// refreshes before and after included; the stall is the UI thread's longest pause meanwhile.
void VerifyWindow(benchmark::State &state)
{
    try {
        ProgramDirectory directory(walkCatalogue(), false);
        Window window;
        window.form.adminPanel()->Command10->click();
        catalogue::Verifyform *verify = window.form.adminPanel()->verifyForm();
        qint64 stall = 0, before = 0, after = 0;
        for (auto _ : state) {
            QElapsedTimer clock;
            clock.start();
            child<QPushButton>(verify, "Command1")
                ->click(); // sets the main window's source on the UI thread
            before = std::max(before, clock.elapsed());
            StallWatch watch;
            QEventLoop loop;
            QObject::connect(verify, &catalogue::Verifyform::walkFinished, &loop, [&] {
                after = std::max(after, watch.finish()); // the main window's source again
                loop.quit();
            });
            loop.exec();
            stall = std::max(stall, watch.longestMs());
        }
        state.counters["broken"] = double(verify->BrokenLinks);
        state.counters["walk_stall_ms"] = double(stall);
        state.counters["before_step_ms"] = double(before);
        state.counters["after_step_ms"] = double(after);
        if (!window.failure.isEmpty())
            state.SkipWithError(qPrintable(window.failure));
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}

// The unused-picture check of one directory against every entry, as its worker runs it.
void Check(benchmark::State &state, const char *directory)
{
    const BenchCatalogue &catalogue = walkCatalogue();
    const std::atomic_bool cancel = false;
    catalogue::UnusedCheck check;
    const QString path = walkPicturesDirectory() + QLatin1Char('/') + QLatin1String(directory);
    for (auto _ : state)
        check = catalogue::findUnusedPictures(catalogue.path, path, cancel);
    if (!check.failure.isEmpty())
        state.SkipWithError(qPrintable(check.failure));
    state.counters["files"] = double(check.checked);
    state.counters["unused"] = double(check.unused.size());
}

// The cleanup window on a fresh copy of the catalogue, until the main window shows it empty.
void Cleanup(benchmark::State &state, Protection protection)
{
    try {
        for (auto _ : state) {
            state.PauseTiming();
            ProgramDirectory directory(benchCatalogue(protection), true);
            auto window = std::make_unique<Window>();
            window->form.adminPanel()->Command11->click();
            catalogue::DeleteForm *cleanup = window->form.adminPanel()->deleteForm();
            child<QCheckBox>(cleanup, "Check1")->setChecked(true);
            state.ResumeTiming();
            child<QPushButton>(cleanup, "Command1")->click();
            waitFor(cleanup, &catalogue::DeleteForm::cleanupFinished);
            state.PauseTiming();
            const qint64 left = window->form.session().recordset()->recordCount();
            const QString failure = window->failure;
            window.reset();
            state.ResumeTiming();
            if (left != 0 || !failure.isEmpty()) {
                state.SkipWithError(qPrintable(QStringLiteral("not emptied: ") + failure));
                break;
            }
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}

} // namespace

BENCHMARK_CAPTURE(ChartCMD, plain, Protection::Plain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartCMD, protected, Protection::Password)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, airlines,
                  "select count(*) from (select distinct airline from spotlog where airline<>'')")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, countries,
                  "select count(*) from (select distinct country from spotlog where country<>'')")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, types,
                  "select count(*) from (select distinct type from spotlog where type<>'')")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, linked, "select count(*) from spotlog where Pic = 'x'")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StatLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WalkWorker)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VerifyWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Check, 10000files, "check")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Check, 1000files, "d000")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Cleanup, plain, Protection::Plain)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(Cleanup, protected, Protection::Password)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
