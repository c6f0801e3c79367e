// bench_sidecars: the XMP sidecars of 10,000 entries, each linking a picture of its own. See
// README.md beside this file.
#include "catalogue/schema/photorecord.h"
#include "catalogue/sidecars/sidecarfiles.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "tools/make-catalogue/cataloguemaker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 Entries = 10000;

// A catalogue of demo entries whose pictures are files of their own (a few bytes each: the
// sidecars do not read them).
struct SidecarCatalogue
{
    QTemporaryDir directory;
    QString path;
    QString pictures;

    SidecarCatalogue()
    {
        path = directory.filePath(catalogue::CatalogueFileName);
        pictures = directory.filePath(QStringLiteral("pictures"));
        CatalogueRecipe recipe;
        recipe.path = path;
        recipe.entries = Entries;
        recipe.pictureDirectory = directory.filePath(QStringLiteral("demo"));
        recipe.pictures = 1;
        recipe.largePictures = 0;
        makeCatalogue(recipe);
        QDir().mkpath(pictures);
        for (qint64 id = 1; id <= Entries; ++id) {
            QFile picture(QStringLiteral("%1/%2.jpg").arg(pictures).arg(id));
            if (!picture.open(QIODevice::WriteOnly) || picture.write("\xff\xd8\xff\xd9") != 4)
                throw std::runtime_error("cannot write the pictures");
        }
        const auto database = db::DbEngine::instance().openDatabase(path);
        database->execute(QStringLiteral("update spotlog set PicLoc = ? || '/' || rowid || '.jpg'"),
                          {pictures});
        database->close();
    }

    // Every entry's Info changed, so that every sidecar has something new to take.
    void changeEveryEntry(int run) const
    {
        const auto database = db::DbEngine::instance().openDatabase(path);
        database->execute(QStringLiteral("update spotlog set Info = ?"),
                          {QStringLiteral("run %1").arg(run)});
        database->close();
    }

    void removeSidecars() const
    {
        QDirIterator sidecars(pictures, {QStringLiteral("*.xmp")}, QDir::Files);
        while (sidecars.hasNext())
            QFile::remove(sidecars.next());
    }
};

const SidecarCatalogue &sidecarCatalogue()
{
    static const SidecarCatalogue catalogue;
    return catalogue;
}

// What stands beside the pictures when a run starts.
enum class Before { Nothing, OlderSidecars, SameSidecars };

void writeAll(benchmark::State &state, Before before)
{
    const SidecarCatalogue &catalogue = sidecarCatalogue();
    const std::atomic_bool cancel{false};
    catalogue::SidecarWriting writing;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (before == Before::Nothing)
            catalogue.removeSidecars();
        else if (before == Before::OlderSidecars)
            catalogue.changeEveryEntry(++run);
        state.ResumeTiming();
        writing = catalogue::writeSidecars(catalogue.path,
                                           db::Select::wholeTable(QStringLiteral("spotlog")),
                                           catalogue::SidecarNaming::AfterPictureName, cancel, {});
        if (writing.error || !writing.failures.empty()) {
            state.SkipWithError(writing.error
                                    ? writing.error->what()
                                    : writing.failures.front().cause.toStdString().c_str());
            return;
        }
    }
    state.counters["sidecars"] = double(writing.written);
}

} // namespace

int main(int argc, char **argv)
{
    // The demo entries' one picture is drawn with fonts, not on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const auto &[name, before] : {std::pair("WriteNew10k", Before::Nothing),
                                       std::pair("MergeChanged10k", Before::OlderSidecars),
                                       std::pair("Unchanged10k", Before::SameSidecars)})
        benchmark::RegisterBenchmark(name,
                                     [before](benchmark::State &state) { writeAll(state, before); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
