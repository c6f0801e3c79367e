// bench_thumbnails: how long a page of the thumbnail grid takes to show five 12-megapixel
// JPEGs, from choosing the view (or scrolling) until the fifth picture is on screen.
#include "bench/nopauseclock.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/schema/catalogueschema.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/ui/pictureloader.h"
#include "shared/programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pictures = 10; // two pages, so a scroll loads pictures not seen before

// A program directory with a catalogue of ten entries, each linking its own large JPEG.
struct Fixture
{
    Fixture()
    {
        const QString path = dir.filePath(catalogue::CatalogueFileName);
        auto database = db::DbEngine::instance().createDatabase(path);
        catalogue::createSpotlog(*database, catalogue::Layout::Current);
        for (int i = 0; i < Pictures; ++i) {
            const QString picture = dir.filePath(QStringLiteral("large%1.jpg").arg(i));
            QImage image(4000, 3000, QImage::Format_RGB32);
            QPainter painter(&image);
            painter.fillRect(image.rect(), QColor::fromHsv(i * 30, 120, 200));
            painter.fillRect(QRect(400, 400, 3000, 1800), QColor::fromHsv(i * 30 + 90, 200, 120));
            painter.end();
            image.save(picture, "JPG", 90);
            database->execute(
                QStringLiteral("insert into spotlog (Airline, PicLoc, Pic) values (?, ?, 'x')"),
                {QStringLiteral("Airline %1").arg(i, 2, 10, QLatin1Char('0')), picture});
        }
        database->close();
        QFile::copy(QStringLiteral(SKYFOLIO_RESOURCES "/no.jpg"),
                    dir.filePath(QStringLiteral("no.jpg")));
        shared::ProgramDirectory::setPath(dir.path());
    }
    QTemporaryDir dir;
};

bool allThumbnailsShown(const catalogue::Form1 &window)
{
    for (const QLabel *thumb :
         window.findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Thumb\\(\\d\\)$")))) {
        if (thumb->pixmap().isNull())
            return false;
    }
    return true;
}

void waitForThumbnails(const catalogue::Form1 &window)
{
    while (!allThumbnailsShown(window))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void BM_ThumbnailPage(benchmark::State &state)
{
    static Fixture fixture;
    const NoPauseClock noPause;
    catalogue::Form1 window(noPause);
    window.Form_Load();
    window.show();
    int page = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *scroll = window.findChild<QScrollBar *>(QStringLiteral("Gridscroll"));
        scroll->setMaximum(Pictures - 5);
        scroll->setValue(page == 0 ? 5 : 0); // alternate pages: nothing is cached
        page = 1 - page;
        waitForThumbnails(window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    window.close();
}
BENCHMARK(BM_ThumbnailPage)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// One 12-megapixel JPEG decoded for a thumbnail, on the calling thread.
void BM_OneLargeThumbnail(benchmark::State &state)
{
    static Fixture fixture;
    const QString picture = fixture.dir.filePath(QStringLiteral("large0.jpg"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::loadPicture(picture, QSize(120, 80)));
}
BENCHMARK(BM_OneLargeThumbnail)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
