// bench_reports: a report from the press to its first page, a PDF export and the memory a
// full layout takes, on the 100,000- and 1,000,000-entry bench catalogues.
#include "benchcatalogue.h"
#include "platform/report/reportdocument.h"
#include "platform/report/reporttemplate.h"
#include "procmemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Sizes are in points, 72 to the inch, so each margin is half an inch.
QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                       QPageLayout::Point);
}

// Returns only when the whole document is laid out. firstPage, if given, is called from within
// prepare, so a caller can time the first page apart from the rest.
std::unique_ptr<report::ReportDocument>
prepared(qint64 entries, const char *templateFile, const QString &formula,
         const std::function<void(report::ReportDocument &)> &firstPage = {})
{
    const QString path = benchCatalogue(Protection::Plain, entries).path;
    auto document = std::make_unique<report::ReportDocument>(
        path,
        report::ReportLayout(report::ReportTemplate::load(QStringLiteral(SKYFOLIO_RESOURCES "/") +
                                                          QString::fromLatin1(templateFile)),
                             a4()),
        report::SelectionFormula::parse(formula));
    document->open();
    const std::atomic_bool cancel = false;
    // The callback runs before the document is returned, so it gets this reference rather than the
    // caller's still empty pointer.
    report::ReportDocument &ready = *document;
    // Without firstPage an empty function is passed on; a lambda wrapping the empty one would
    // throw when called.
    document->prepare(cancel, {},
                      firstPage ? std::function<void()>([&] { firstPage(ready); })
                                : std::function<void()>());
    return document;
}

// Paints into an A4 image at 96 dpi: 595 by 842 points times 96/72, rounded up, is 794 by 1123
// pixels. The scale lets the document draw in points. Pages count from 1.
void paintPage(report::ReportDocument &document, int number)
{
    QImage image(794, 1123, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be filled in.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(96.0 / 72, 96.0 / 72);
    document.paintPage(painter, number);
}

// Arguments: entries, filtered (Construction like '*00': one entry in a hundred). firstPageMs: from
// the start to page 1 painted, as the preview shows it; the time column includes the rest of the
// layout.
void BM_FirstPage(benchmark::State &state)
{
    const QString formula =
        state.range(1) ? QStringLiteral("{SPOTLOG. Construction} like '*00' ") : QString();
    // Called before the loop so that making or opening the catalogue is not timed.
    benchCatalogue(Protection::Plain, state.range(0));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto document =
            prepared(state.range(0), "actr.rpt", formula, [&](report::ReportDocument &ready) {
                // Painted before the clock is read, so firstPageMs includes the drawing as well as
                // the wait.
                paintPage(ready, 1);
                state.counters["firstPageMs"] = double(clock.elapsed());
            });
        state.counters["selected"] = double(document->entryCount());
    }
}
BENCHMARK(BM_FirstPage)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Full layout: growth of the peak memory, then the time to paint the last page.
void BM_LayoutMemoryAndLastPage(benchmark::State &state)
{
    benchCatalogue(Protection::Plain, state.range(0));
    for (auto _ : state) {
        // The order matters: free heap goes back first, so that the layout's growth is not hidden
        // in memory already held, then the peak is reset and the starting level read.
        releaseFreeHeap();
        resetPeakRss();
        const qint64 before = readProcMemory().rssKiB;
        auto document = prepared(state.range(0), "detail.rpt", {});
        // Read before the last page is painted, which keeps the page image out of the figure.
        // Growth of 204,800 KiB shows as 200 MiB.
        state.counters["peakGrowthMiB"] = double(readProcMemory().peakKiB - before) / 1024;
        state.counters["pages"] = document->pageCount();
        QElapsedTimer clock;
        clock.start();
        paintPage(*document, document->pageCount());
        state.counters["lastPageMs"] = double(clock.elapsed());
    }
}
BENCHMARK(BM_LayoutMemoryAndLastPage)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Arguments: entries, template (0 actrcli.rpt, 1 detail.rpt).
void BM_ExportPdf(benchmark::State &state)
{
    const char *templateFile = state.range(1) ? "detail.rpt" : "actrcli.rpt";
    benchCatalogue(Protection::Plain, state.range(0));
    QTemporaryDir directory;
    // The time column covers layout and export together, since no manual time is set.
    for (auto _ : state) {
        releaseFreeHeap();
        resetPeakRss();
        const qint64 before = readProcMemory().rssKiB;
        auto document = prepared(state.range(0), templateFile, {});
        QPdfWriter writer(directory.filePath(QStringLiteral("export.pdf")));
        // Page layout and resolution must be set before the painter begins, because that starts
        // the first page.
        writer.setPageLayout(document->layout().pageLayout());
        writer.setResolution(300);
        QPainter painter(&writer);
        // From points to the writer's 300 dpi: 72 points become 300 units.
        painter.scale(300.0 / 72, 300.0 / 72);
        for (int page = 1; page <= document->pageCount(); ++page) {
            // The painter has already opened page 1, so a new page is asked for only from the
            // second on; otherwise the file would begin with a blank one.
            if (page > 1)
                writer.newPage();
            document->paintPage(painter, page);
        }
        // Finishes the PDF before the peak is read, so the memory for closing the file counts too.
        painter.end();
        state.counters["pages"] = document->pageCount();
        state.counters["peakGrowthMiB"] = double(readProcMemory().peakKiB - before) / 1024;
    }
}
BENCHMARK(BM_ExportPdf)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Closes the databases while the application object still exists.
    closeSharedDatabases();
    return 0;
}
