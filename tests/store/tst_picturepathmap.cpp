// Windows picture paths of an imported catalogue mapped to a local folder, then undone.
#include "catalogue/schema/jetimport.h"
#include "catalogue/schema/picturefile.h"
#include "catalogue/store/picturepathmap.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "tests/support/jettestdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString JetFile = QStringLiteral("spotlog-jet4-v2000.mdb");
const QString Slides = QStringLiteral("C:\\Slides\\");

// An imported catalogue and a folder holding some of the pictures its entries name.
struct Fixture
{
    Fixture()
    {
        catalogue::writeCatalogueFromJet(jetTestFile(JetFile), path(), {}, {}, testJetReader());
        QDir(directory.path()).mkdir(QStringLiteral("slides"));
        QStringList named;
        for (const QVariantList &row : expectedSpotlog(JetFile).rows) {
            // Blanks around a path are no part of its file ("C:\Slides\D-AISP.jpg ").
            QString picLoc = row[7].toString().trimmed();
            if (picLoc.startsWith(Slides, Qt::CaseInsensitive))
                named << folder() + QLatin1Char('/') +
                             picLoc.mid(Slides.size()).replace(QLatin1Char('\\'), QLatin1Char('/'));
        }
        for (qsizetype i = 0; i < named.size(); i += 3) { // every third picture is here
            if (QFile(named[i]).open(QIODevice::WriteOnly))
                present << named[i];
        }
        underSlides = named.size();
        existing = std::count_if(named.begin(), named.end(),
                                 [&](const QString &local) { return present.contains(local); });
    }
    QString path() const { return directory.filePath(QStringLiteral("Skyfolio.mdb")); }
    QString folder() const { return directory.filePath(QStringLiteral("slides")); }
    std::shared_ptr<db::Database> open() const
    {
        return db::DbEngine::instance().openDatabase(path());
    }

    QTemporaryDir directory;
    qint64 underSlides = 0;
    qint64 existing = 0;
    QStringList present;
};

// PicLoc and Pic of every entry, in table order.
QList<QStringList> pictures(db::Database &database)
{
    // Without an "order by", the callers rely on repeated reads giving the entries in the same
    // order, as they compare them by index.
    const auto rows = database.openRecordset(QStringLiteral("select PicLoc, Pic from spotlog"));
    QList<QStringList> out;
    for (qint64 r = 0; r < rows->recordCount(); ++r)
        out << QStringList{rows->valueAt(r, 0).toString(), rows->valueAt(r, 1).toString()};
    return out;
}

} // namespace

class PicturePathMapTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { db::DbEngine::instance().closeAll(); }

    void prefixes()
    {
        const Fixture fixture;
        const auto database = fixture.open();
        const QList<catalogue::PathPrefix> prefixes = catalogue::windowsPathPrefixes(*database);
        QVERIFY(prefixes.size() > 1);
        const auto slides =
            std::find_if(prefixes.begin(), prefixes.end(),
                         [](const catalogue::PathPrefix &p) { return p.prefix == Slides; });
        QVERIFY(slides != prefixes.end());
        QCOMPARE(slides->entries, fixture.underSlides);
        qint64 total = 0;
        for (qsizetype i = 0; i < prefixes.size(); ++i) {
            QVERIFY2(catalogue::isWindowsPath(prefixes[i].prefix) &&
                         prefixes[i].prefix.endsWith(QLatin1Char('\\')),
                     qPrintable(prefixes[i].prefix));
            // Prefixes come with the most used first, and equal counts are allowed.
            QVERIFY(i == 0 || prefixes[i - 1].entries >= prefixes[i].entries);
            total += prefixes[i].entries;
        }
        // Imports the file again under another name and takes that import's count of Windows
        // paths. Equal sums mean that no path is left out or counted under two prefixes.
        QCOMPARE(total,
                 catalogue::writeCatalogueFromJet(
                     jetTestFile(JetFile), fixture.directory.filePath(QStringLiteral("Again.mdb")),
                     {}, {}, testJetReader())
                     .windowsPaths);
    }

    void mapThenUndo()
    {
        const Fixture fixture;
        // Both kinds of entry must occur, with and without a picture, or the check of Pic below
        // would test only one case.
        QVERIFY(fixture.existing > 0 && fixture.existing < fixture.underSlides);
        auto database = fixture.open();
        const QList<QStringList> before = pictures(*database);

        const catalogue::MappingPreview preview =
            catalogue::previewPathMapping(*database, Slides, fixture.folder());
        QCOMPARE(preview.entries, fixture.underSlides);
        QCOMPARE(preview.existing, fixture.existing);
        QCOMPARE(pictures(*database), before); // a preview writes nothing

        QCOMPARE(catalogue::applyPathMapping(*database, Slides, fixture.folder()).existing,
                 fixture.existing);
        const QList<QStringList> after = pictures(*database);
        for (qsizetype i = 0; i < after.size(); ++i) {
            // Entries outside the mapped folder must keep both their path and their mark.
            if (!before[i][0].startsWith(Slides, Qt::CaseInsensitive)) {
                QCOMPARE(after[i], before[i]);
                continue;
            }
            QVERIFY2(after[i][0].startsWith(fixture.folder() + QLatin1Char('/')) &&
                         !after[i][0].contains(QLatin1Char('\\')),
                     qPrintable(after[i][0]));
            // The mark says that the picture exists at the new path, so a mapped entry without a
            // file has none.
            QCOMPARE(after[i][1],
                     fixture.present.contains(after[i][0]) ? QStringLiteral("x") : QString());
        }

        // A second mapping of other entries, then one undo brings back every original value.
        const QString other = catalogue::windowsPathPrefixes(*database).constFirst().prefix;
        const qint64 otherEntries =
            catalogue::applyPathMapping(*database, other, fixture.folder()).entries;
        QVERIFY(otherEntries > 0);
        // One call undoes both mappings and returns the entries restored. If the first had changed
        // 6 and the second 4, it would return 10.
        QCOMPARE(catalogue::undoPathMappings(*database), fixture.underSlides + otherEntries);
        // Closed before the comparison, which is given only the path of the file.
        database->close();
        const QString difference = differenceFromExpected(fixture.path(), JetFile);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // And it can be done again.
        database = fixture.open();
        // The undo brought the Windows paths back, so the same mapping finds the same pictures as
        // the first time.
        QCOMPARE(catalogue::applyPathMapping(*database, Slides, fixture.folder()).existing,
                 fixture.existing);
    }
};

// No widgets are used here, so a main() without a GUI application is enough.
QTEST_GUILESS_MAIN(PicturePathMapTest)
#include "tst_picturepathmap.moc"
