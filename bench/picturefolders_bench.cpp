// bench_picturefolders: moved pictures found (10,000 broken entries against a tree of 100,000
// files) and a folder of 1,000 real-density photographs proposed as entries.
// See README.md beside this file.
#include "catalogue/maintenance/movedpictures.h"
#include "catalogue/pictures/pictureproposals.h"
#include "catalogue/schema/entrychange.h"
#include "catalogue/store/bulkchange.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/ui/picturebatch.h"
#include "platform/ui/picturecache.h"
#include "tools/make-catalogue/cataloguemaker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

constexpr int TreeFolders = 100;
constexpr int FilesPerFolder = 1000; // 100,000 files
constexpr int BrokenEntries = 10000;
constexpr int Photographs = 1000;

void require(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

void emptyFile(const QString &path)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly), "cannot write a file of the tree");
}

// A catalogue whose entries link pictures of a folder that is gone, and a tree of 100,000
// files among which they lie, every tenth name twice and in other letter case.
struct MovedTree
{
    QTemporaryDir directory;
    QString catalogue;
    QString tree;
    std::vector<qint64> keys;

    MovedTree()
    {
        require(directory.isValid(), "no temporary directory");
        catalogue = directory.filePath(QStringLiteral("Skyfolio.mdb"));
        makeCatalogue({.path = catalogue});
        tree = directory.filePath(QStringLiteral("tree"));
        for (int folder = 0; folder < TreeFolders; ++folder) {
            const QString path =
                QStringLiteral("%1/%2").arg(tree).arg(folder, 3, 10, QLatin1Char('0'));
            QDir().mkpath(path);
            for (int file = 0; file < FilesPerFolder; ++file)
                emptyFile(QStringLiteral("%1/IMG_%2_%3.JPG").arg(path).arg(folder).arg(file));
        }
        const auto database = db::DbEngine::instance().openDatabase(catalogue);
        std::vector<QVariantMap> entries;
        for (int i = 0; i < BrokenEntries; ++i) {
            // Spread over the tree; every tenth picture also lies in the next folder.
            const int folder = i % TreeFolders, file = i / TreeFolders;
            if (i % 10 == 0)
                emptyFile(QStringLiteral("%1/%2/img_%3_%4.jpg")
                              .arg(tree)
                              .arg((folder + 1) % TreeFolders, 3, 10, QLatin1Char('0'))
                              .arg(folder)
                              .arg(file));
            entries.push_back(
                {{QStringLiteral("Airline"), QStringLiteral("KLM")},
                 {QStringLiteral("PicLoc"),
                  QStringLiteral("C:\\Slides\\IMG_%1_%2.jpg").arg(folder).arg(file)}});
        }
        const auto added = catalogue::BulkChange::addEntries(*database, entries);
        keys = added->addedRows();
        database->close();
    }
};

// Made once for every case that uses it.
const MovedTree &movedTree()
{
    static const MovedTree tree;
    return tree;
}

void MovedPictures10kIn100k(benchmark::State &state)
{
    const MovedTree &moved = movedTree();
    const std::atomic_bool cancel{false};
    qint64 found = 0, several = 0;
    for (auto _ : state) {
        const catalogue::MovedPictureSearch search = catalogue::findMovedPictures(
            moved.catalogue, moved.keys, moved.tree, cancel, [](qint64) {});
        require(!search.error && !search.cancelled, "the search failed");
        found = several = 0;
        for (const catalogue::MovedPicture &picture : search.pictures) {
            found += !picture.candidates.isEmpty();
            several += picture.candidates.size() > 1;
        }
    }
    state.counters["entries"] = double(moved.keys.size());
    state.counters["found"] = double(found);
    state.counters["several"] = double(several);
}
BENCHMARK(MovedPictures10kIn100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The relink of the 10,000 entries in one transaction and its undo.
void Relink10kAndUndo(benchmark::State &state)
{
    const MovedTree &moved = movedTree();
    std::vector<catalogue::EntryUpdate> relinks;
    for (const qint64 key : moved.keys)
        relinks.push_back({key,
                           {{QStringLiteral("PicLoc"), QStringLiteral("/new/%1.jpg").arg(key)},
                            {QStringLiteral("Pic"), QStringLiteral("x")}}});
    const auto database = db::DbEngine::instance().openDatabase(moved.catalogue);
    for (auto _ : state) {
        auto change = catalogue::BulkChange::updateEntries(*database, relinks);
        catalogue::replay(*database, change->changes(), true);
    }
    database->close();
}
BENCHMARK(Relink10kAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 1,000 copies of the real camera photographs (distinct files: links would be one file).
struct PhotoFolder
{
    QTemporaryDir directory;
    QString catalogue;
    QString photos;

    PhotoFolder()
    {
        require(directory.isValid(), "no temporary directory");
        catalogue = directory.filePath(QStringLiteral("Skyfolio.mdb"));
        makeCatalogue({.path = catalogue});
        photos = directory.filePath(QStringLiteral("photos"));
        QDir().mkpath(photos);
        const QDir source(QStringLiteral(SKYFOLIO_BENCH_PHOTOS));
        const QStringList names = source.entryList({QStringLiteral("*.jpg")}, QDir::Files);
        require(!names.isEmpty(), "no photographs in the shared test data");
        for (int i = 0; i < Photographs; ++i)
            require(QFile::copy(source.filePath(names[i % names.size()]),
                                QStringLiteral("%1/PH-B%2_%3.jpg")
                                    .arg(photos)
                                    .arg(QChar(u'A' + i % 26))
                                    .arg(i)),
                    "cannot copy a photograph");
        // Thumbnails are made afresh by every run, not read from the user's cache.
        qputenv("XDG_CACHE_HOME", directory.filePath(QStringLiteral("cache")).toUtf8());
    }
};

// The proposals (file identity, EXIF date, registration) of 1,000 photographs, and then all
// their thumbnails made on the thread pool as the window asks for them.
void Propose1000Photographs(benchmark::State &state)
{
    static PhotoFolder folder;
    const std::atomic_bool cancel{false};
    double listed = 0, thumbnails = 0;
    qint64 proposed = 0;
    for (auto _ : state) {
        QDir(folder.directory.filePath(QStringLiteral("cache"))).removeRecursively();
        ui::PictureCache::instance().clearMemory();
        QElapsedTimer clock;
        clock.start();
        const catalogue::ProposalSearch search = catalogue::proposePictures(
            folder.catalogue, folder.photos, true, catalogue::SidecarNaming::AfterPictureName,
            cancel, [](qint64, qint64) {});
        listed = double(clock.elapsed());
        proposed = qint64(search.proposals.size());
        QStringList paths;
        for (const catalogue::PictureProposal &proposal : search.proposals)
            paths << proposal.path;
        ui::PictureBatch batch;
        QEventLoop loop;
        QObject::connect(&batch, &ui::PictureBatch::finished, &loop, &QEventLoop::quit);
        batch.start(paths, QSize(96, 64));
        loop.exec();
        thumbnails = double(clock.elapsed());
    }
    state.counters["proposed"] = double(proposed);
    state.counters["listed_ms"] = listed;
    state.counters["with_thumbnails_ms"] = thumbnails;
}
BENCHMARK(Propose1000Photographs)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
