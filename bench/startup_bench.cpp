// bench_startup: time from start to a usable main window on large plain catalogues.
// See README.md beside this file.
#include "benchcatalogue.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/mainwindow/frmsplash.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/clock.h"
#include "catalogue/store/globals.h"
#include "platform/db/dbengine.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/messagebox.h"
#include "procmemory.h"
#include "shared/memorypolicy.h"
#include "shared/programdirectory.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 NotYet = -1;

// Moments of one start, in nanoseconds of one clock; NotYet when the step was not seen.
struct Marks
{
    qint64 splashShown = NotYet;
    qint64 pauseCalled = NotYet;
    qint64 withinPause = 0; // work done in the two seconds the splash holds, hidden by them
    qint64 splashHidden = NotYet;
    std::vector<qint64> refreshes; // each recordsetReplaced of the main window's data control
    bool gridPainted = false;
};

// Sees the steps of Form_Load from outside: the splash's show and hide bracket the walk, the
// data control's refreshes split the counts, and the grid's first paint ends the start.
class Watcher : public QObject
{
public:
    Watcher(const QElapsedTimer &clock, Marks &marks) : clock_(clock), marks_(marks) {}

    QObject *grid = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide) {
            if (qobject_cast<catalogue::frmSplash *>(watched)) {
                qint64 &mark = type == QEvent::Show ? marks_.splashShown : marks_.splashHidden;
                if (mark == NotYet)
                    mark = clock_.nsecsElapsed();
            }
        } else if (type == QEvent::Paint && grid && watched == grid) {
            marks_.gridPainted = true;
        }
        return false;
    }

private:
    const QElapsedTimer &clock_;
    Marks &marks_;
};

double ms(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// A program directory holding the catalogue as Skyfolio.mdb and the picture for entries
// without one. A hard link avoids copying 200 MB; the walk only reads the file.
class ScratchProgramDirectory
{
public:
    explicit ScratchProgramDirectory(const QString &cataloguePath)
        : directory_(QDir(benchDataDirectory()).filePath(QStringLiteral("startup-XXXXXX")))
    {
        if (!directory_.isValid())
            throw std::runtime_error("cannot create a program directory");
        const QString target = directory_.filePath(catalogue::CatalogueFileName);
        if (::link(QFile::encodeName(cataloguePath).constData(),
                   QFile::encodeName(target).constData()) != 0 &&
            !QFile::copy(cataloguePath, target))
            throw std::runtime_error("cannot place the catalogue in " +
                                     directory_.path().toStdString());
        QFile::copy(QStringLiteral(SKYFOLIO_RESOURCES_DIR "/no.jpg"),
                    directory_.filePath(QStringLiteral("no.jpg")));
    }

    QString path() const { return directory_.path(); }

private:
    QTemporaryDir directory_;
};

// The splash's two-second pause is a deliberate wait, not start-up work: it only notes its
// moment, which splits the walk in two, and how much work since its start it hid.
class MarkingClock : public catalogue::Clock
{
public:
    MarkingClock(const QElapsedTimer &clock, Marks &marks) : clock_(clock), marks_(marks) {}

    void pause(std::chrono::milliseconds duration,
               std::chrono::steady_clock::time_point since) const override
    {
        if (marks_.pauseCalled != NotYet)
            return;
        marks_.pauseCalled = clock_.nsecsElapsed();
        marks_.withinPause =
            std::min(std::chrono::nanoseconds(duration), std::chrono::steady_clock::now() - since)
                .count();
    }

private:
    const QElapsedTimer &clock_;
    Marks &marks_;
};

// What the benchmark puts in place of the program's message boxes and event
// filtering, for one case; the hooks refer to its locals, so they go with it.
class Hooks
{
public:
    Hooks(QString &failure, Watcher &watcher) : watcher_(watcher)
    {
        ui::MessageBoxes::setResponder([&failure](const ui::Message &message) {
            failure = message.text; // a modal box would never be answered here
            return ui::MessageAnswer::Ok;
        });
        qApp->installEventFilter(&watcher_);
    }

    ~Hooks()
    {
        qApp->removeEventFilter(&watcher_);
        ui::MessageBoxes::setResponder({});
    }

    Hooks(const Hooks &) = delete;
    Hooks &operator=(const Hooks &) = delete;

private:
    Watcher &watcher_;
};

void startup(benchmark::State &state, qint64 entries)
{
    try {
        const BenchCatalogue &catalogue = benchCatalogue(Protection::Plain, entries);
        ScratchProgramDirectory directory(catalogue.path);
        shared::ProgramDirectory::setPath(directory.path());

        QElapsedTimer clock;
        Marks marks;
        QString failure;
        Watcher watcher(clock, marks);
        Hooks hooks(failure, watcher);
        const MarkingClock pauses(clock, marks);

        double withinPauseMs = 0, constructMs = 0, beforeWalkMs = 0, walkOpenMs = 0, walkRowsMs = 0,
               countsMs = 0;
        double firstRefreshMs = 0, linkedMs = 0, allRecordsMs = 0, showMs = 0;
        qint64 rows = 0, linked = 0;
        double peakMB = 0;
        for (auto _ : state) {
            releaseFreeHeap();
            resetPeakRss();
            marks = Marks();
            clock.start();
            auto *window = new catalogue::Form1(pauses);
            auto *data = window->findChild<db::DataControl *>(QStringLiteral("Data1"));
            QObject::connect(data, &db::DataControl::recordsetReplaced, &watcher,
                             [&] { marks.refreshes.push_back(clock.nsecsElapsed()); });
            watcher.grid =
                window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"))->viewport();
            const qint64 constructed = clock.nsecsElapsed();
            const bool loaded = window->Form_Load();
            const qint64 loadedAt = clock.nsecsElapsed();
            window->show();
            // Until the grid has painted its first page: usually one turn, but painting may be
            // deferred to a later one.
            QCoreApplication::processEvents();
            while (!marks.gridPainted && clock.nsecsElapsed() - loadedAt < 10'000'000'000LL)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const qint64 usable = clock.nsecsElapsed();
            state.SetIterationTime(double(usable - marks.withinPause) / 1e9);

            peakMB = std::max(peakMB, double(readProcMemory().peakKiB) / 1024);
            rows = data->recordset() ? data->recordset()->recordCount() : 0;
            linked =
                window->findChild<QLabel *>(QStringLiteral("labellinked"))->text().toLongLong();
            window->close();
            delete window;
            watcher.grid = nullptr;
            // Each start opens the catalogue afresh.
            db::DbEngine::instance().closeAll();

            if (!loaded || !failure.isEmpty()) {
                state.SkipWithError(qPrintable(QStringLiteral("Form_Load failed: ") + failure));
                break;
            }
            if (!marks.gridPainted || marks.splashShown == NotYet || marks.splashHidden == NotYet ||
                marks.pauseCalled == NotYet || marks.refreshes.size() < 3) {
                state.SkipWithError("a start-up step was not seen");
                break;
            }
            constructMs += ms(constructed);
            beforeWalkMs += ms(marks.splashShown - constructed);
            walkOpenMs += ms(marks.pauseCalled - marks.splashShown - marks.withinPause);
            withinPauseMs += ms(marks.withinPause);
            walkRowsMs += ms(marks.splashHidden - marks.pauseCalled);
            countsMs += ms(loadedAt - marks.splashHidden);
            firstRefreshMs += ms(marks.refreshes[0] - marks.splashHidden);
            linkedMs += ms(marks.refreshes[1] - marks.refreshes[0]);
            allRecordsMs += ms(marks.refreshes[2] - marks.refreshes[1]);
            showMs += ms(usable - loadedAt);
        }

        const auto average = [](double total) {
            return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
        };
        // Splash walk: from the splash showing to its closing, the pause excluded.
        state.counters["construct_ms"] = average(constructMs);
        state.counters["peak_rss_MB"] = peakMB;
        state.counters["settings_ms"] = average(beforeWalkMs);
        state.counters["walk_ms"] = average(walkOpenMs + walkRowsMs);
        state.counters["walk_open_ms"] = average(walkOpenMs);
        state.counters["walk_rows_ms"] = average(walkRowsMs);
        state.counters["within_pause_ms"] = average(withinPauseMs);
        // Initial counts: from the splash closing to Form_Load returning.
        state.counters["counts_ms"] = average(countsMs);
        state.counters["count_all_ms"] = average(firstRefreshMs);
        state.counters["count_linked_ms"] = average(linkedMs);
        state.counters["all_records_ms"] = average(allRecordsMs);
        state.counters["show_paint_ms"] = average(showMs);
        state.counters["rows"] = double(rows);
        state.counters["linked"] = double(linked);
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
    }
}

// The offscreen platform says this at every show; it is not about the program.
QtMessageHandler previousHandler = nullptr;

void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler && !message.contains(QLatin1String("does not support propagateSizeHints")))
        previousHandler(type, context, message);
}

// $SKYFOLIO_BENCH_ITERATIONS (1 under callgrind), 3 otherwise.
int iterations()
{
    bool ok = false;
    const int wanted = qEnvironmentVariable("SKYFOLIO_BENCH_ITERATIONS").toInt(&ok);
    return ok && wanted > 0 ? wanted : 3;
}

} // namespace

int main(int argc, char **argv)
{
    shared::handLargeBlocksBackToTheSystem(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    previousHandler = qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    for (const qint64 entries : {qint64(100000), qint64(1000000)}) {
        benchmark::RegisterBenchmark(
            ("Startup/plain/" + std::to_string(entries)).c_str(),
            [entries](benchmark::State &state) { startup(state, entries); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(iterations());
    }
    benchmark::RunSpecifiedBenchmarks();
    db::DbEngine::instance().closeAll();
    benchmark::Shutdown();
    return 0;
}
