// Entries into XMP sidecars and back: what another program (exiftool) reads in them, what a
// sidecar another program wrote keeps, and what damaged or hostile sidecars do.
#include "catalogue/schema/photorecord.h"
#include "catalogue/sidecars/sidecarfields.h"
#include "catalogue/sidecars/sidecarfiles.h"
#include "platform/files/fileops.h"
#include "tests/support/sidecartesting.h"
#include "tests/support/testcatalogue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace catalogue;

Q_DECLARE_METATYPE(EntryValues)

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

EntryValues fullEntry()
{
    return {{column::Airline, QStringLiteral("KLM")},
            {column::Country, QStringLiteral("Netherlands")},
            {column::Type, QStringLiteral("Boeing 737-800")},
            {column::Registration, QStringLiteral("PH-BXA")},
            {column::Construction, QStringLiteral("29595/107")},
            {column::Location, QStringLiteral("Amsterdam Schiphol")},
            {column::Info, QStringLiteral("Landing on 18R")},
            {column::PicLoc, QStringLiteral("/slides/PH-BXA.jpg")},
            {column::SlideBox, QStringLiteral("12")},
            {column::SlideTray, QStringLiteral("B")},
            {column::SlidePos, QStringLiteral("7")},
            {column::Pic, QStringLiteral("x")},
            {column::DateM, QStringLiteral("2003-11-23")},
            {column::Quality, QStringLiteral("3")}};
}

// The entry with every column Null that it does not name.
EntryValues entryOf(const EntryValues &named)
{
    EntryValues entry;
    for (const QString &column : photoColumns())
        entry.insert(column, named.value(column));
    return entry;
}

// A sidecar as a photo manager leaves it: a rating, a develop setting, a keyword and a caption
// of its own.
QString foreignSidecar(const QString &folder)
{
    const QString sidecar =
        copyPicture(folder, QStringLiteral("photo.jpg")) + QStringLiteral(".xmp");
    runExiftool({QStringLiteral("-XMP-xmp:Rating=4"), QStringLiteral("-XMP-crs:Exposure2012=+0.50"),
                 QStringLiteral("-XMP-dc:Subject=Sunset"),
                 QStringLiteral("-XMP-dc:Description=Evening light"), sidecar});
    return sidecar;
}

} // namespace

class SidecarsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerSidecarNamespace(); }

    // Every field as exiftool reads it, the picture untouched, and the entry read back whole.
    void writtenAndReadBack_data()
    {
        QTest::addColumn<EntryValues>("entry");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("date");

        QTest::newRow("every column") << fullEntry() << "PH-BXA|KLM|Boeing 737-800|Netherlands"
                                      << "Aircraft|Registration|PH-BXA|Aircraft|Airline|KLM|"
                                         "Aircraft|Type|Boeing 737-800|Aircraft|Country|"
                                         "Netherlands"
                                      << "Landing on 18R"
                                      << "Amsterdam Schiphol"
                                      << "2003:11:23";
        QTest::newRow("nulls and empty texts")
            << entryOf({{column::Registration, QStringLiteral("D-AIMA")},
                        {column::Airline, QString()},
                        {column::Info, QString()},
                        {column::PicLoc, QStringLiteral("/a.jpg")}})
            << "D-AIMA"
            << "Aircraft|Registration|D-AIMA"
            << "<absent>"
            << "<absent>"
            << "<absent>";
        QTest::newRow("texts XML must escape")
            << entryOf({{column::Airline, QStringLiteral("  Air <France> & \"Co\" ")},
                        {column::Info, QStringLiteral("first line\r\nsecond\ttabbed\n")},
                        {column::Location, QStringLiteral("Zürich – Kloten")},
                        {column::DateM, QStringLiteral("summer 1998")}})
            << "Air <France> & \"Co\""
            << "Aircraft|Airline|Air <France> & \"Co\""
            << "first line\r\nsecond\ttabbed\n"
            << "Zürich – Kloten"
            << "<absent>";
        QTest::newRow("a text XML cannot carry")
            << entryOf({{column::Info, QStringLiteral("bell\x07 and nul-free")},
                        {column::Type, QStringLiteral("type=Bag A320")}})
            << "type=Bag A320"
            << "Aircraft|Type|type=Bag A320"
            << "<absent>" // a caption with a control character: only Skyfolio's copy holds it
            << "<absent>"
            << "<absent>";
    }

    void writtenAndReadBack()
    {
        QFETCH(EntryValues, entry);
        QTemporaryDir folder;
        const QString picture = copyPicture(folder.path(), QStringLiteral("PH-BXA.jpg"));
        const QByteArray pictureBefore = contents(picture);
        const QString sidecar = sidecarPath(picture, SidecarNaming::AfterPictureName);
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);

        const QJsonObject tags = exiftoolTags(sidecar);
        QTEST(exiftoolText(tags, QStringLiteral("XMP-dc:Subject")), "subject");
        QTEST(exiftoolText(tags, QStringLiteral("XMP-lr:HierarchicalSubject")), "tree");
        QFETCH(QString, description);
        if (description != QLatin1String("<absent>") || !entry.value(column::Info).isValid())
            QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-dc:Description")), description);
        QTEST(exiftoolText(tags, QStringLiteral("XMP-iptcCore:Location")), "location");
        QFETCH(QString, date);
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-exif:DateTimeOriginal")), date);
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-xmp:CreateDate")), date);
        for (const QString &column : photoColumns()) {
            const QVariant value = entry.value(column);
            const QString tag = QStringLiteral("XMP-skyfolio:") + column;
            const QString text = value.toString();
            if (value.isNull())
                QCOMPARE(exiftoolText(tags, tag), QStringLiteral("<absent>"));
            else if (text.contains(QChar(0x07)) || text.startsWith(QLatin1String("type=")))
                QCOMPARE(exiftoolText(tags, tag + QStringLiteral("Base64")),
                         QString::fromLatin1(text.toUtf8().toBase64()));
            else
                QCOMPARE(exiftoolText(tags, tag), text);
        }
        QCOMPARE(contents(picture), pictureBefore);

        const xmp::PacketReading reading = xmp::readSidecar(sidecar);
        QVERIFY2(reading.problem.isEmpty(), qPrintable(reading.problem));
        const SidecarFacts facts = factsOf(*reading.packet);
        QCOMPARE(facts.source, SidecarFacts::Source::Skyfolio);
        for (const QString &column : photoColumns()) {
            QCOMPARE(facts.columns.value(column).isNull(), entry.value(column).isNull());
            QCOMPARE(facts.columns.value(column).toString(), entry.value(column).toString());
        }
    }

    // What another program wrote stays; what Skyfolio wrote before is replaced, not added to.
    void foreignPropertiesKept()
    {
        QTemporaryDir folder;
        const QString sidecar = foreignSidecar(folder.path());
        EntryValues entry = fullEntry();
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);
        entry[column::Airline] = QStringLiteral("Transavia");
        entry[column::Location] = QStringLiteral("Rotterdam");
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);

        const QJsonObject tags = exiftoolTags(sidecar);
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-xmp:Rating")), QStringLiteral("4"));
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-crs:Exposure2012")),
                 QStringLiteral("+0.50"));
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-dc:Subject")),
                 QStringLiteral("Sunset|PH-BXA|Transavia|Boeing 737-800|Netherlands"));
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-dc:Description")),
                 QStringLiteral("Evening light"));
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-iptcCore:Location")),
                 QStringLiteral("Rotterdam"));
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-skyfolio:Airline")),
                 QStringLiteral("Transavia"));
    }

    // A text Skyfolio wrote follows the entry, also when the entry's value goes.
    void ownTextsFollowTheEntry()
    {
        QTemporaryDir folder;
        const QString sidecar = folder.filePath(QStringLiteral("a.jpg.xmp"));
        EntryValues entry = fullEntry();
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);
        entry[column::Info] = QStringLiteral("Taxiing");
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);
        QCOMPARE(exiftoolText(exiftoolTags(sidecar), QStringLiteral("XMP-dc:Description")),
                 QStringLiteral("Taxiing"));
        entry[column::Info] = QVariant();
        entry[column::DateM] = QStringLiteral("no date");
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);
        const QJsonObject tags = exiftoolTags(sidecar);
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-dc:Description")),
                 QStringLiteral("<absent>"));
        QCOMPARE(exiftoolText(tags, QStringLiteral("XMP-exif:DateTimeOriginal")),
                 QStringLiteral("<absent>"));
    }

    // A sidecar that holds the entry's facts already is not written again; a changed entry
    // replaces it by a new file.
    void unchangedSidecarNotRewritten()
    {
        QTemporaryDir folder;
        const QString sidecar = folder.filePath(QStringLiteral("a.jpg.xmp"));
        EntryValues entry = fullEntry();
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);
        const auto written = files::fileIdentity(sidecar);
        QVERIFY(written);
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);
        QCOMPARE(files::fileIdentity(sidecar), written);
        entry[column::Quality] = QStringLiteral("4");
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);
        QVERIFY(files::fileIdentity(sidecar) != written);
    }

    void unreadableSidecarLeftAsItIs()
    {
        QTemporaryDir folder;
        const QString sidecar = folder.filePath(QStringLiteral("a.jpg.xmp"));
        QFile file(sidecar);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF"); // cut off
        file.close();
        const QByteArray before = contents(sidecar);
        const auto failure = writeSidecar(sidecar, fullEntry());
        QVERIFY(failure);
        QVERIFY2(failure->contains(QLatin1String("could not be read")), qPrintable(*failure));
        QCOMPARE(contents(sidecar), before);
    }

    // A branch of the tag tree another program changed after Skyfolio wrote the sidecar tells
    // the later value; a branch it added beside Skyfolio's leaves the entry's.
    void tagTreeChangedElsewhere()
    {
        QTemporaryDir folder;
        const QString sidecar = folder.filePath(QStringLiteral("a.jpg.xmp"));
        EntryValues entry = fullEntry();
        entry[column::Type] = QVariant();
        QCOMPARE(writeSidecar(sidecar, entry), std::nullopt);
        runExiftool({QStringLiteral("-overwrite_original"),
                     QStringLiteral("-XMP-lr:HierarchicalSubject-=Aircraft|Airline|KLM"),
                     QStringLiteral("-XMP-lr:HierarchicalSubject+=Aircraft|Airline|Martinair"),
                     QStringLiteral("-XMP-lr:HierarchicalSubject+=Aircraft|Type|MD-11"),
                     QStringLiteral("-XMP-lr:HierarchicalSubject+=Aircraft|Country|Aruba"),
                     sidecar});
        const SidecarFacts facts = factsOf(*xmp::readSidecar(sidecar).packet);
        QCOMPARE(facts.source, SidecarFacts::Source::Skyfolio);
        QCOMPARE(facts.columns.value(column::Airline).toString(), QStringLiteral("Martinair"));
        QCOMPARE(facts.columns.value(column::Type).toString(), QStringLiteral("MD-11"));
        QCOMPARE(facts.columns.value(column::Country).toString(), QStringLiteral("Netherlands"));
        QCOMPARE(facts.changedElsewhere, QStringList({column::Airline, column::Type}));
    }

    // A sidecar exiftool wrote with a tag tree, as digiKam or Lightroom would.
    void tagTreeOfAnotherProgram()
    {
        QTemporaryDir folder;
        const QString picture = copyPicture(folder.path(), QStringLiteral("photo.jpg"));
        const QString sidecar = folder.filePath(QStringLiteral("photo.xmp"));
        runExiftool({QStringLiteral("-XMP-lr:HierarchicalSubject=Aircraft|Registration|PH-BUA"),
                     QStringLiteral("-XMP-lr:HierarchicalSubject+=aircraft|airline|KLM"),
                     QStringLiteral("-XMP-lr:HierarchicalSubject+=Places|Europe"),
                     QStringLiteral("-XMP-iptcCore:Location=Schiphol"),
                     QStringLiteral("-XMP-exif:DateTimeOriginal=2019:04:02 10:20:30"), sidecar});
        QCOMPARE(existingSidecar(picture, SidecarNaming::AfterPictureName), sidecar);
        const xmp::PacketReading reading = xmp::readSidecar(sidecar);
        QVERIFY2(reading.packet, qPrintable(reading.problem));
        const SidecarFacts facts = factsOf(*reading.packet);
        QCOMPARE(facts.source, SidecarFacts::Source::Tags);
        QCOMPARE(facts.columns.value(column::Registration).toString(), QStringLiteral("PH-BUA"));
        QCOMPARE(facts.columns.value(column::Airline).toString(), QStringLiteral("KLM"));
        QCOMPARE(facts.columns.value(column::Location).toString(), QStringLiteral("Schiphol"));
        QCOMPARE(facts.columns.value(column::DateM).toString(), dateTakenText(QDate(2019, 4, 2)));
        QVERIFY(!facts.columns.contains(column::Type));
    }

    // Damaged and hostile sidecars give a problem or nothing: never a crash, a hang or a
    // packet that expanded without bound.
    void damagedAndHostileSidecars()
    {
        QTemporaryDir folder;
        const QString good = folder.filePath(QStringLiteral("good.xmp"));
        QCOMPARE(writeSidecar(good, fullEntry()), std::nullopt);
        const QByteArray valid = contents(good);

        const QByteArray laughs =
            "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;"
            "&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;"
            "&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]><x:xmpmeta "
            "xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/"
            "22-rdf-syntax-ns#\"><rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
            "dc:format=\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"/></rdf:RDF></x:xmpmeta>";
        QVERIFY(!xmp::parse(laughs).problem.isEmpty());

        const QByteArray external =
            "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/"
            "02/22-rdf-syntax-ns#\"><rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
            " dc:format=\"&e;\"/></rdf:RDF></x:xmpmeta>";
        const xmp::PacketReading leaked = xmp::parse(external);
        QVERIFY(!leaked.packet || !leaked.packet->text(QStringLiteral("Xmp.dc.format"))
                                       .value_or(QString())
                                       .contains(QLatin1String("root")));

        QByteArray nested = valid.left(valid.indexOf("<rdf:Description"));
        for (int i = 0; i < 100000; ++i)
            nested += "<a>";
        (void)factsOrNothing(xmp::parse(nested));

        const QString huge = folder.filePath(QStringLiteral("huge.xmp"));
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(valid);
        file.resize(xmp::MaximumSidecarBytes + 1);
        file.close();
        QVERIFY(xmp::readSidecar(huge).problem.contains(QLatin1String("larger")));

        // Bytes flipped, cut and repeated at random places of a good sidecar.
        QRandomGenerator random(20270104);
        for (int round = 0; round < 400; ++round) {
            QByteArray damaged = valid;
            const int changes = 1 + random.bounded(8);
            for (int i = 0; i < changes; ++i) {
                const int at = random.bounded(int(damaged.size()));
                switch (random.bounded(3)) {
                case 0:
                    damaged[at] = char(random.bounded(256));
                    break;
                case 1:
                    damaged.truncate(at);
                    break;
                default:
                    damaged.insert(at, damaged.mid(at, random.bounded(200)));
                }
                if (damaged.isEmpty())
                    damaged = "<";
            }
            (void)factsOrNothing(xmp::parse(damaged));
        }
    }

    // The sidecars of a catalogue: one per picture present, none for a missing one, the first
    // entry's where two link one file, and a failure named where the sidecar cannot go.
    void catalogueWritten()
    {
        TestCatalogue catalogue;
        QTemporaryDir folder;
        const QString first = copyPicture(folder.path(), QStringLiteral("first.jpg"));
        const QString second = copyPicture(folder.path(), QStringLiteral("second.jpg"));
        const QString blocked = copyPicture(folder.path(), QStringLiteral("third.jpg"));
        const QString sameSidecar = copyPicture(folder.path(), QStringLiteral("second.png"));
        QDir(folder.path()).mkdir(QStringLiteral("third.xmp")); // a folder where the sidecar goes
        const QString sameAsFirst = folder.path() + QStringLiteral("/./first.jpg");
        catalogue.insert({{{column::PicLoc, first}, {column::Airline, QStringLiteral("KLM")}},
                          {{column::PicLoc, sameAsFirst}, {column::Airline, QStringLiteral("SAS")}},
                          {{column::PicLoc, second}, {column::Airline, QStringLiteral("Iberia")}},
                          {{column::PicLoc, folder.filePath(QStringLiteral("gone.jpg"))}},
                          {{column::Airline, QStringLiteral("no picture")}},
                          {{column::PicLoc, blocked}},
                          {{column::PicLoc, sameSidecar}}});
        std::atomic_bool cancel = false;
        const SidecarWriting writing =
            writeSidecars(catalogue.path(), db::Select::wholeTable(QStringLiteral("spotlog")),
                          SidecarNaming::InsteadOfSuffix, cancel, {});
        QCOMPARE(writing.error, std::nullopt);
        QCOMPARE(writing.written, 2);
        QCOMPARE(writing.picturesMissing, 1);
        QCOMPARE(writing.sharedPictures, 2); // first.jpg twice; second.png goes to second.xmp too
        QCOMPARE(writing.failures.size(), size_t(1));
        QCOMPARE(writing.failures[0].path, folder.filePath(QStringLiteral("third.xmp")));
        QVERIFY(!writing.failures[0].cause.isEmpty());
        QCOMPARE(exiftoolText(exiftoolTags(folder.filePath(QStringLiteral("first.xmp"))),
                              QStringLiteral("XMP-skyfolio:Airline")),
                 QStringLiteral("KLM"));
        QCOMPARE(exiftoolText(exiftoolTags(folder.filePath(QStringLiteral("second.xmp"))),
                              QStringLiteral("XMP-skyfolio:Airline")),
                 QStringLiteral("Iberia"));
        QVERIFY(!QFile::exists(first + QStringLiteral(".xmp")));
    }

    // Sidecars are kept beside the pictures, never instead of the entries: when another program
    // deletes half of them, the next writing makes them again, and the others stay as they were.
    void deletedSidecarsAreMadeAgain()
    {
        TestCatalogue catalogue;
        QTemporaryDir folder;
        QList<QVariantMap> entries;
        for (int i = 0; i < 4; ++i)
            entries << QVariantMap{
                {column::PicLoc, copyPicture(folder.path(), QStringLiteral("p%1.jpg").arg(i))},
                {column::Registration, QStringLiteral("PH-BX%1").arg(i)}};
        catalogue.insert(entries);
        const std::atomic_bool cancel = false;
        const auto writeAll = [&] {
            return writeSidecars(catalogue.path(),
                                 db::Select::wholeTable(QStringLiteral("spotlog")),
                                 SidecarNaming::AfterPictureName, cancel, {});
        };
        QCOMPARE(writeAll().written, 4);
        const auto kept = files::fileIdentity(folder.filePath(QStringLiteral("p1.jpg.xmp")));
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("p0.jpg.xmp"))));
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("p2.jpg.xmp"))));
        const SidecarWriting again = writeAll();
        QCOMPARE(again.written, 4);
        QVERIFY(again.failures.empty());
        QCOMPARE(files::fileIdentity(folder.filePath(QStringLiteral("p1.jpg.xmp"))), kept);
        QCOMPARE(exiftoolText(exiftoolTags(folder.filePath(QStringLiteral("p2.jpg.xmp"))),
                              QStringLiteral("XMP-skyfolio:Registration")),
                 QStringLiteral("PH-BX2"));
    }

    // Cancelled before it starts, nothing is written and the outcome says so.
    void cancelledWritingWritesNothing()
    {
        TestCatalogue catalogue;
        QTemporaryDir folder;
        catalogue.insert({{{column::PicLoc, copyPicture(folder.path(), QStringLiteral("a.jpg"))}}});
        const std::atomic_bool cancel = true;
        const SidecarWriting writing =
            writeSidecars(catalogue.path(), db::Select::wholeTable(QStringLiteral("spotlog")),
                          SidecarNaming::AfterPictureName, cancel, {});
        QVERIFY(writing.cancelled);
        QCOMPARE(writing.written, 0);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("a.jpg.xmp"))));
    }

private:
    static SidecarFacts factsOrNothing(const xmp::PacketReading &reading)
    {
        return reading.packet ? factsOf(*reading.packet) : SidecarFacts{};
    }
};

QTEST_GUILESS_MAIN(SidecarsTest)
#include "tst_sidecars.moc"
