// bench_pictures: the picture windows on real camera photographs (12-13 MP JPEGs from
// ../shared/testdata/photos, or $SKYFOLIO_PHOTOS): a browser page of nine without cache,
// from the memory cache and from the disk cache; the viewer from the double click until its
// picture is painted; and the picture list of the 1,000,000-entry benchmark catalogue.
#include "bench/nopauseclock.h"
#include "benchcatalogue.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/pictures/frmthumbnail.h"
#include "catalogue/pictures/picform.h"
#include "catalogue/pictures/picturelist.h"
#include "catalogue/pictures/picturewindows.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/picturecache.h"
#include "procmemory.h"
#include "shared/programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A browser page holds nine thumbnails, so the fixture's nine entries fill one page exactly.
constexpr int PagePictures = 9;

QString photoDirectory()
{
    // An unset variable and an empty one both read as empty here, and both lead to the shared test
    // data.
    const QString fromEnvironment = qEnvironmentVariable("SKYFOLIO_PHOTOS");
    return fromEnvironment.isEmpty()
               ? QStringLiteral(SKYFOLIO_BENCH_SOURCE_DIR "/../../shared/testdata/photos")
               : fromEnvironment;
}

// A program directory whose catalogue links nine copies of the photographs, and a thumbnail
// cache of its own.
struct Fixture
{
    Fixture()
    {
        // The variable holds for the whole process: a fixture made later in the same run moves the
        // thumbnails to its own directory.
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        const QStringList photos =
            QDir(photoDirectory()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        // Ends the process at once. Without it the remainder by photos.size() below would divide
        // by zero.
        if (photos.isEmpty())
            qFatal("no photographs in %s", qPrintable(photoDirectory()));
        const QString path = dir.filePath(catalogue::CatalogueFileName);
        auto database = db::DbEngine::instance().createDatabase(path);
        catalogue::createSpotlog(*database, catalogue::Layout::Current);
        for (int i = 0; i < PagePictures; ++i) {
            const QString picture = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            // Fewer than nine photographs are used again in turn: with four of them, pictures 0, 4
            // and 8 are copies of the first.
            QFile::copy(QDir(photoDirectory()).filePath(photos.at(i % photos.size())), picture);
            database->execute(
                QStringLiteral("insert into spotlog (Airline, Type, Registration, PicLoc, Pic) "
                               "values (?, 'Boeing 747', 'PH-BUA', ?, 'x')"),
                {QStringLiteral("Airline %1").arg(i), picture});
        }
        database->close();
        QFile::copy(QStringLiteral(SKYFOLIO_RESOURCES "/no.jpg"),
                    dir.filePath(QStringLiteral("no.jpg")));
        // Form1 gets no path from the benchmarks, so the program directory has to be set before a
        // window is made.
        shared::ProgramDirectory::setPath(dir.path());
    }
    // Both directories are created before the constructor's body runs, although they are declared
    // below it. As the fixtures are static, the directories last until the process ends.
    QTemporaryDir dir;
    QTemporaryDir cache;
};

// The cache that a timed turn may still draw on. The values travel through the benchmark's integer
// argument and are cast back in BM_BrowserPage.
enum class Cache { None, Memory, Disk };

// Drops whatever is faster than the kept cache: None clears memory and disk, Disk clears memory
// alone, and Memory clears nothing.
void forget(Cache kept)
{
    if (kept != Cache::Memory)
        ui::PictureCache::instance().clearMemory();
    if (kept == Cache::None)
        QDir(ui::PictureCache::thumbnailDirectory()).removeRecursively();
}

// Tests the condition before it waits, so a condition already met costs no event. Whatever makes
// it true has to reach this thread as an event, or the wait does not end.
void waitUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(
            QEventLoop::WaitForMoreEvents); // sleeps, leaving the cores to the workers
}

// Searches the window's children at every depth. A window without loaders counts as idle too, so
// this alone does not show that loading has begun.
bool idle(const QObject &window)
{
    const auto loaders = window.findChildren<ui::LatestPicture *>();
    return std::none_of(loaders.begin(), loaders.end(), [](auto *l) { return l->isPending(); });
}

void BM_BrowserPage(benchmark::State &state)
{
    static Fixture fixture;
    const auto kept = Cache(state.range(0));
    const NoPauseClock noPause;
    catalogue::Form1 window(noPause);
    window.Form_Load();
    window.show();
    window.pictureWindows()->showThumbnails();
    auto *browser = window.findChild<catalogue::frmThumbnail *>();
    // The list must be ready as well, because a browser that has not started loading is idle. This
    // first load also happens before any timing and gives the memory case its pictures.
    waitUntil([&] { return browser->isListReady() && idle(*browser); });
    for (auto _ : state) {
        // Runs before the clock starts. With manual time only the value given to SetIterationTime
        // counts, so the clearing is not measured.
        forget(kept);
        QElapsedTimer clock;
        clock.start();
        browser->ShowThumbPage(0);
        // The page is done when its last pending picture has arrived, not when ShowThumbPage
        // returns.
        waitUntil([&] { return idle(*browser); });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    window.close();
}
BENCHMARK(BM_BrowserPage)
    ->ArgName("cache")
    ->Arg(int(Cache::None))
    ->Arg(int(Cache::Memory))
    ->Arg(int(Cache::Disk))
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// The double click's handler, then the viewer's picture decoded and painted.
void BM_ViewerOpen(benchmark::State &state)
{
    static Fixture fixture;
    const NoPauseClock noPause;
    catalogue::Form1 window(noPause);
    window.Form_Load();
    window.show();
    for (auto _ : state) {
        forget(Cache::None);
        QElapsedTimer clock;
        clock.start();
        window.pictureWindows()->openEntryPicture();
        // Looked up in every turn, since each turn opens the viewer afresh and closes it at its
        // end.
        auto *viewer = window.findChild<catalogue::PicForm *>();
        waitUntil([&] { return !viewer->Image2->pixmap().isNull(); });
        // repaint() paints before it returns, where update() would only queue the painting and
        // leave it out of the time.
        viewer->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        viewer->close();
        // Handles the events left by the close before the next turn opens a viewer; the time has
        // already been taken.
        QCoreApplication::processEvents();
    }
    window.close();
}
BENCHMARK(BM_ViewerOpen)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// The list both windows build, on the 1,000,000-entry benchmark catalogue.
void BM_PictureList(benchmark::State &state)
{
    const BenchCatalogue &bench = benchCatalogue(Protection::Plain);
    shared::ProgramDirectory::setPath(QFileInfo(bench.path).path());
    std::size_t listed = 0;
    for (auto _ : state) {
        releaseFreeHeap();
        // The list is still alive when the heap is read again below, so the difference is what it
        // holds. The counter keeps the last turn's value.
        const qint64 before = heapInUseBytes();
        const catalogue::PictureList list = catalogue::FillPictureList();
        listed = list.size();
        state.counters["list_MiB"] = double(heapInUseBytes() - before) / (1024.0 * 1024.0);
    }
    state.counters["pictures"] = double(listed);
    // The peak belongs to the whole process, so it includes the benchmarks that ran before this
    // one.
    state.counters["peak_rss_MiB"] = double(readProcMemory().peakKiB) / 1024.0;
}
BENCHMARK(BM_PictureList)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
