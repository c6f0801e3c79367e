// One picture file however its entry's PicLoc spells it: every part of both programs that
// follows a PicLoc to a file finds the same file.
#include "catalogue/maintenance/brokenlinks.h"
#include "catalogue/maintenance/movedpictures.h"
#include "catalogue/maintenance/unusedpictures.h"
#include "catalogue/pictures/entrypicture.h"
#include "catalogue/pictures/picturelist.h"
#include "catalogue/pictures/pictureproposals.h"
#include "catalogue/schema/picturefile.h"
#include "catalogue/store/picturepathmap.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "recovery/copyjobs.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QSize Shown(16, 16);

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and link under directory, relative to it.
QStringList treeOf(const QString &directory)
{
    QStringList found;
    QDirIterator walk(directory, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        found << QDir(directory).relativeFilePath(walk.next());
    found.sort();
    return found;
}

recovery::JobResult run(const recovery::Job &job)
{
    db::DbEngine::instance().closeAll(); // Recovery holds the catalogue alone
    QPromise<recovery::JobResult> promise;
    promise.start();
    return job(promise);
}

// A catalogue with one entry, and beside it the folder "pics" holding a.jpg, which the entry
// links, and b.jpg, which nothing links; "alias" is a link to that folder.
struct Fixture
{
    Fixture()
    {
        useAsProgramDirectory(catalogue);
        QDir().mkpath(pics() + QStringLiteral("/sub"));
        QFile::link(pics(), root.filePath(QStringLiteral("alias")));
        QImage red(Shown, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(linked(), "JPG");
        QImage blue(Shown, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        blue.save(unlinked(), "JPG");
    }
    ~Fixture() { db::DbEngine::instance().closeAll(); }

    QString pics() const { return root.filePath(QStringLiteral("pics")); }
    QString linked() const { return pics() + QStringLiteral("/a.jpg"); }
    QString unlinked() const { return pics() + QStringLiteral("/b.jpg"); }
    QString spelled(QString link) const
    {
        return link.replace(QStringLiteral("%1"), pics())
            .replace(QStringLiteral("%2"), root.filePath(QStringLiteral("alias")))
            .replace(QStringLiteral("%b"),
                     QString(pics()).replace(QLatin1Char('/'), QLatin1Char('\\')));
    }

    // The entry's PicLoc and Pic as the catalogue holds them.
    QStringList entry() const
    {
        const auto database = catalogue.open();
        const auto rows =
            database->openRecordset(QStringLiteral("select PicLoc, Pic from spotlog"));
        const QStringList values{rows->valueAt(0, 0).toString(), rows->valueAt(0, 1).toString()};
        database->close();
        return values;
    }

    QTemporaryDir root;
    TestCatalogue catalogue;
};

} // namespace

class PictureFileTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { db::DbEngine::instance().closeAll(); }

    void oneFileHoweverSpelled_data()
    {
        // %1 the folder of the picture, %2 a link to that folder, %b the folder with "\"
        // between its parts. A mapped path is mapped from its prefix to %1 first.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("mappedPrefix");
        QTest::newRow("as it is") << "%1/a.jpg" << QString();
        QTest::newRow("trailing blank") << "%1/a.jpg " << QString();
        QTest::newRow("blanks around") << "  %1/a.jpg\t" << QString();
        QTest::newRow("dot") << "%1/./a.jpg" << QString();
        QTest::newRow("doubled separator") << "%1//a.jpg" << QString();
        QTest::newRow("down and up") << "%1/sub/../a.jpg" << QString();
        QTest::newRow("linked folder") << "%2/a.jpg" << QString();
        QTest::newRow("backslashes") << "%b\\a.jpg" << QString();
        QTest::newRow("mapped drive letter") << "C:\\Slides\\a.jpg"
                                             << "C:\\Slides\\";
        QTest::newRow("mapped, other letter case, trailing blank") << "c:\\slides\\a.jpg "
                                                                   << "C:\\Slides\\";
    }

    void oneFileHoweverSpelled()
    {
        QFETCH(QString, link);
        QFETCH(QString, mappedPrefix);
        const Fixture fixture;
        fixture.catalogue.insert({{{QStringLiteral("Airline"), QStringLiteral("KLM")},
                                   {QStringLiteral("PicLoc"), fixture.spelled(link)}}});
        if (!mappedPrefix.isEmpty()) {
            const auto database = fixture.catalogue.open();
            QCOMPARE(catalogue::applyPathMapping(*database, mappedPrefix, fixture.pics()).existing,
                     1);
            database->close();
            QCOMPARE(fixture.entry().at(1), QStringLiteral("x"));
        }
        const QString stored = fixture.entry().at(0);
        const auto identity = files::fileIdentity(fixture.linked());
        const std::atomic_bool cancel{false};

        // The picture windows and the Pic mark.
        QCOMPARE(catalogue::entryPictureFile(stored), identity);
        QCOMPARE(catalogue::pictureMark(catalogue::pictureState(stored), {}), QStringLiteral("x"));
        QCOMPARE(catalogue::entryPicture(stored, Shown),
                 catalogue::entryPicture(fixture.linked(), Shown));
        QVERIFY(catalogue::entryPicture(stored, Shown) !=
                catalogue::entryPicture(QString(), Shown));
        const catalogue::PictureList list = catalogue::FillPictureList();
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(files::fileIdentity(list.front().PicLoc), identity);

        // The broken-link walk.
        const catalogue::WalkOutcome walk =
            catalogue::walkBrokenLinks(fixture.catalogue.path(), cancel, [](auto) {});
        QVERIFY(!walk.error);
        QCOMPARE(walk.walked, 1);
        QCOMPARE(walk.broken, 0);

        // The unused-picture check and "Add pictures…".
        const catalogue::UnusedCheck unused =
            catalogue::findUnusedPictures(fixture.catalogue.path(), fixture.pics(), cancel);
        QCOMPARE(unused.failure, QString());
        QCOMPARE(unused.unused, QStringList{fixture.unlinked()});
        const catalogue::ProposalSearch proposed = catalogue::proposePictures(
            fixture.catalogue.path(), fixture.pics(), true,
            catalogue::SidecarNaming::AfterPictureName, cancel, [](qint64, qint64) {});
        QVERIFY(!proposed.error);
        QCOMPARE(proposed.proposals.size(), size_t(1));
        QCOMPARE(proposed.proposals.front().path, QDir::toNativeSeparators(fixture.unlinked()));

        // The moved-picture search looks for the file's own name.
        const catalogue::MovedPictureSearch moved = catalogue::findMovedPictures(
            fixture.catalogue.path(), {1}, fixture.pics(), cancel, [](qint64) {});
        QVERIFY(!moved.error);
        QCOMPARE(moved.pictures.size(), size_t(1));
        QCOMPARE(moved.pictures.front().candidates, QStringList{fixture.linked()});

        // Recovery saves it and brings it back to where it was, nowhere else.
        const QTemporaryDir backup;
        const recovery::JobResult saved = run(recovery::backupPictures(backup.path()));
        QCOMPARE(saved.total, 1);
        QCOMPARE(saved.missing, 0);
        QCOMPARE(contentOf(QDir(backup.path()).filePath(QStringLiteral("a.jpg"))),
                 contentOf(fixture.linked()));
        const QByteArray picture = contentOf(fixture.linked());
        const QStringList before = treeOf(fixture.root.path());
        QVERIFY(QFile::remove(fixture.linked()));
        const recovery::JobResult planned = run(recovery::planPictureRestore(backup.path(), {}));
        QCOMPARE(planned.missing, 0);
        const recovery::JobResult restored = run(recovery::restorePictures(planned.plan));
        QCOMPARE(restored.missing, 0);
        QCOMPARE(restored.keptBeside, QStringList());
        QCOMPARE(contentOf(fixture.linked()), picture);
        QCOMPARE(treeOf(fixture.root.path()), before);
    }

    // Only a mapping makes a Windows path one of this computer: its "\" are not read as
    // folders below the current one, and its mark is not kept as if its disk were unplugged.
    void unmappedWindowsPathNamesNoFile()
    {
        const QTemporaryDir current;
        QVERIFY(QDir(current.path()).mkpath(QStringLiteral("C:/Slides")));
        QFile(current.filePath(QStringLiteral("C:/Slides/a.jpg"))).open(QIODevice::WriteOnly);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        const bool found = catalogue::entryPictureExists(QStringLiteral("C:\\Slides\\a.jpg"));
        const catalogue::PictureState state =
            catalogue::pictureState(QStringLiteral("C:\\Slides\\a.jpg"));
        QDir::setCurrent(before);
        QVERIFY(!found);
        QCOMPARE(state, catalogue::PictureState::Missing);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows") << "C:\\Slides\\PH-BUA.jpg"
                                 << "PH-BUA.jpg";
        QTest::newRow("unix") << "/home/a/pics/N123AB.JPG"
                              << "N123AB.JPG";
        QTest::newRow("mixed") << "\\\\server\\share/2019\\x y.jpg"
                               << "x y.jpg";
        QTest::newRow("blanks") << "  /p/a.jpg  "
                                << "a.jpg";
        QTest::newRow("bare") << "a.jpg"
                              << "a.jpg";
        QTest::newRow("beyond ASCII") << "/p/Zürich\\Kloten ä.jpg"
                                      << "Kloten ä.jpg";
        QTest::newRow("folder") << "/p/q/"
                                << "";
    }

    // The name of a path as the catalogue file holds it is read without decoding the rest;
    // it is the same name.
    void fileNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QCOMPARE(catalogue::pictureFileName(stored), name);
        QCOMPARE(catalogue::pictureFileName(QByteArrayView(stored.toUtf8())), name);
    }
};

QTEST_MAIN(PictureFileTest)
#include "tst_picturefile.moc"
