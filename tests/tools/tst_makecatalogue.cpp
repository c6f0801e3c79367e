#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/filekind.h"
#include "platform/db/recordset.h"
#include "tests/support/jettestdata.h"
#include "tests/support/sidecartesting.h"
#include "tests/support/testcatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTest>
#include <csignal>

using catalogue::Layout;

namespace {

// Turns table spotlog into one line of text per entry, so that whole catalogues can be compared as
// lists. A null becomes "<null>" and so differs from an empty text. The catalogue's directory
// becomes "<dir>", since two catalogues made from the same recipe still lie in different temporary
// directories and their picture paths would never match.
QStringList rows(const TestCatalogue &catalogue)
{
    const auto recordset = catalogue.open()->openRecordset(QStringLiteral("spotlog"));
    QStringList out;
    for (qint64 r = 0; r < recordset->recordCount(); ++r) {
        QStringList values;
        for (int f = 0; f < recordset->fieldCount(); ++f) {
            const QVariant value = recordset->valueAt(r, f);
            values << (value.isValid() ? value.toString() : QStringLiteral("<null>"));
        }
        out << values.join(QLatin1Char('|'))
                   .replace(catalogue.directory(), QStringLiteral("<dir>"));
    }
    return out;
}

// Runs the tool to its end, waiting up to 60 seconds, and returns its exit code. The error and
// output texts are replaced, not appended to, and a null pointer means that the caller does not
// want that text.
int runTool(const QStringList &arguments, QString *errors = nullptr, QString *output = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral(MAKE_CATALOGUE_PATH), arguments);
    tool.waitForFinished(60000);
    if (errors)
        *errors = QString::fromUtf8(tool.readAllStandardError());
    if (output)
        *output = QString::fromUtf8(tool.readAllStandardOutput());
    return tool.exitCode();
}

// The bytes of a file; one that cannot be opened gives the same empty array as an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class MakeCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("columns");
        // The first seven columns are common to all layouts, and each shorter layout is a prefix
        // of the current one: 7 columns without PicLoc, 11 without Pic, 12 without DateM, 14 in
        // the current layout.
        const QString first7 =
            QStringLiteral("Airline,Country,Type,Registration,Construction,Location,Info");
        QTest::newRow("current")
            << Layout::Current
            << first7 + QStringLiteral(",PicLoc,SlideBox,SlideTray,SlidePos,Pic,DateM,Quality");
        QTest::newRow("without PicLoc") << Layout::WithoutPicLoc << first7;
        QTest::newRow("without Pic")
            << Layout::WithoutPic << first7 + QStringLiteral(",PicLoc,SlideBox,SlideTray,SlidePos");
        QTest::newRow("without DateM")
            << Layout::WithoutDateM
            << first7 + QStringLiteral(",PicLoc,SlideBox,SlideTray,SlidePos,Pic");
    }

    void layouts()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, columns);
        TestCatalogue catalogue(CatalogueRecipe{.layout = layout, .entries = 20});
        // Comparing the joined names checks which columns exist and their order at once.
        QCOMPARE(catalogue.open()->fieldNames(QStringLiteral("spotlog")).join(QLatin1Char(',')),
                 columns);
        QCOMPARE(rows(catalogue).size(), 20);
    }

    void sameSeedSameCatalogue()
    {
        // Two catalogues share a seed and the third differs in nothing but the seed, so a
        // difference from it can come from the seed alone.
        const TestCatalogue a(CatalogueRecipe{.entries = 50, .seed = 7});
        const TestCatalogue b(CatalogueRecipe{.entries = 50, .seed = 7});
        const TestCatalogue c(CatalogueRecipe{.entries = 50, .seed = 8});
        QCOMPARE(rows(a), rows(b));
        QVERIFY(rows(a) != rows(c));
    }

    void demoEntriesAndPictures()
    {
        const TestCatalogue catalogue(
            CatalogueRecipe{.entries = 400, .seed = 3, .pictures = 6, .largePictures = 1});
        const auto recordset = catalogue.open()->openRecordset(QStringLiteral("spotlog"));
        const int picLoc = recordset->fieldIndex(QStringLiteral("PicLoc"));
        const int pic = recordset->fieldIndex(QStringLiteral("Pic"));
        const int type = recordset->fieldIndex(QStringLiteral("Type"));
        // Each entry counts in exactly one of the first four: a path to an existing file, a path
        // to nothing, the bare pattern "*.jpg", or no path. An entry without a type is counted
        // besides, whatever its path.
        int linked = 0, missing = 0, star = 0, none = 0, noType = 0;
        for (qint64 r = 0; r < recordset->recordCount(); ++r) {
            const QVariant path = recordset->valueAt(r, picLoc);
            const bool marked = recordset->valueAt(r, pic).toString() == QLatin1String("x");
            noType += !recordset->valueAt(r, type).isValid();
            if (!path.isValid()) {
                ++none;
            } else if (path.toString() == QLatin1String("*.jpg")) {
                ++star;
            } else if (QFileInfo(path.toString()).isFile()) {
                ++linked;
            } else {
                ++missing;
            }
            // The mark says exactly whether the linked file exists.
            QCOMPARE(marked, path.isValid() && QFileInfo(path.toString()).isFile());
        }
        // The bounds are loose on purpose of coverage: they require each kind of entry to occur
        // among the 400 and linked pictures to be common, without fixing exact numbers.
        QVERIFY(linked > 100 && missing > 0 && star > 0 && none > 0 && noType > 0);

        QStringList formats;
        QSize largest;
        for (const QFileInfo &file :
             QDir(catalogue.recipe().pictureDirectory).entryInfoList(QDir::Files)) {
            QImageReader reader(file.filePath());
            QVERIFY2(reader.canRead(), qPrintable(file.fileName()));
            formats << QString::fromLatin1(reader.format());
            if (reader.size().width() > largest.width())
                largest = reader.size();
        }
        // Several files share a format, so the list is reduced to one of each and sorted before it
        // is compared with the three expected names.
        formats.removeDuplicates();
        formats.sort();
        QCOMPARE(formats, (QStringList{QStringLiteral("bmp"), QStringLiteral("gif"),
                                       QStringLiteral("jpeg")}));
        // The recipe asked for one large picture, and this is its size.
        QCOMPARE(largest, QSize(4000, 3000));
    }

    void protectedCatalogue()
    {
        const TestCatalogue catalogue(CatalogueRecipe{
            .password = QStringLiteral("pw"), .entries = 5, .pictures = 1, .largePictures = 0});
        // The kind found without a password is only a maybe, so the test goes on to open the file
        // with the password and count its entries.
        QCOMPARE(db::sniffFileKind(catalogue.path()), db::FileKind::MaybeEncrypted);
        QCOMPARE(catalogue.open(QStringLiteral(";pwd=pw"))
                     ->openRecordset(QStringLiteral("spotlog"))
                     ->recordCount(),
                 5);
    }

    // Takes one file through creation and a password change, then tries calls that must fail. A
    // refused request, such as an unknown layout or an existing target, ends with exit code 1; a
    // call with no arguments ends with 2.
    void commandLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Skyfolio.mdb"));
        QCOMPARE(runTool({QStringLiteral("--layout"), QStringLiteral("no-pic"),
                          QStringLiteral("--entries"), QStringLiteral("5"),
                          QStringLiteral("--picture-count"), QStringLiteral("1"),
                          QStringLiteral("--large-pictures"), QStringLiteral("0"), path}),
                 0);
        // The file was made without a password, so only the new one is given.
        QCOMPARE(runTool({QStringLiteral("--change-password"), QStringLiteral("--new"),
                          QStringLiteral("later"), path}),
                 0);
        QCOMPARE(db::sniffFileKind(path), db::FileKind::MaybeEncrypted);
        db::OpenOptions options;
        options.connect = QStringLiteral(";pwd=later");
        const auto database = db::DbEngine::instance().openDatabase(path, options);
        // Layout "no-pic" has the seven common columns plus PicLoc, SlideBox, SlideTray and
        // SlidePos, hence 11.
        QCOMPARE(database->fieldNames(QStringLiteral("spotlog")).size(), 11);
        database->close();

        QString errors;
        QCOMPARE(runTool({QStringLiteral("--layout"), QStringLiteral("odd"),
                          dir.filePath(QStringLiteral("x.mdb"))},
                         &errors),
                 1);
        QVERIFY(errors.contains(QStringLiteral("unknown layout")));
        QCOMPARE(runTool({path}, &errors), 1); // never overwrites a catalogue
        QVERIFY(errors.contains(QStringLiteral("3204")));
        QCOMPARE(runTool({}), 2);
    }

    void importJet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("refusal"); // empty when the import succeeds
        const QString password = QStringLiteral("--password");
        QTest::newRow("all columns")
            << QStringLiteral("spotlog-jet4-v2000.mdb") << QStringList() << QString();
        QTest::newRow("legacy layout")
            << QStringLiteral("spotlog-legacy-no-picloc.mdb") << QStringList() << QString();
        QTest::newRow("numbers, dates, yes/no, IDs")
            << QStringLiteral("typed/spotlog-typed-columns.mdb") << QStringList() << QString();
        QTest::newRow("Byte, Integer, Double")
            << QStringLiteral("typed/spotlog-typed-numbers.mdb") << QStringList() << QString();
        QTest::newRow("right password")
            << QStringLiteral("spotlog-jet4-password.mdb")
            << QStringList{password, QStringLiteral("Tr1-Star")} << QString();
        QTest::newRow("wrong password")
            << QStringLiteral("spotlog-jet4-password.mdb")
            << QStringList{password, QStringLiteral("tr1-star")} << QStringLiteral("password");
        QTest::newRow("no password given") << QStringLiteral("spotlog-jet4-password.mdb")
                                           << QStringList() << QStringLiteral("password");
        QTest::newRow("no table spotlog") << QStringLiteral("real-access/testV1997.mdb")
                                          << QStringList() << QStringLiteral("no table spotlog");
    }

    // Imports a Jet file and compares the result with the expected rows, or checks that a refused
    // import names its cause and leaves the output directory empty.
    void importJet()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("Skyfolio.mdb"));
        QString errors;
        QString output;
        const int exitCode =
            runTool(options + QStringList{QStringLiteral("--import-jet"), jetTestFile(file), out},
                    &errors, &output);
        if (!refusal.isEmpty()) {
            QCOMPARE(exitCode, 1);
            QVERIFY2(errors.contains(refusal), qPrintable(errors));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
            return;
        }
        QVERIFY2(exitCode == 0, qPrintable(errors));
        // One arg() call fills every "%1", so all three counts must equal the expected number: 12
        // rows would need "12 rows recorded, 12 read, 12 written".
        const qsizetype rows = expectedSpotlog(file).rows.size();
        QVERIFY2(output.contains(QStringLiteral("%1 rows recorded, %1 read, %1 written").arg(rows)),
                 qPrintable(output));
        // The options are either empty or the switch followed by the password, so value(1) is the
        // password, or an empty text when none was given.
        const QString difference = differenceFromExpected(out, file, options.value(1));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The listing must show the catalogue alone, so the connections of this process are closed
        // before it is taken.
        db::DbEngine::instance().closeAll();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Skyfolio.mdb")});

        // The same import again finds its target in place and must refuse.
        QCOMPARE(
            runTool(options + QStringList{QStringLiteral("--import-jet"), jetTestFile(file), out},
                    &errors),
            1);
        QVERIFY2(errors.contains(QStringLiteral("not overwritten")), qPrintable(errors));
    }

    // Refused with the damaged values named, or with --accept-damaged imported with them listed
    // in a report beside the catalogue; the old file stays as it was.
    void damagedJetFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("damage");
        const QString loop = QStringLiteral("damaged/memo-lval-selfloop.mdb");
        const QString sp = QStringLiteral("(SP-LIA), Info: its chain of long-value pages loops");
        QTest::newRow("refused") << loop << false << sp;
        QTest::newRow("accepted") << loop << true << sp;
        QTest::newRow("cut, refused")
            << QStringLiteral("damaged/cut-by-one-byte.mdb") << false
            << QStringLiteral("The file is cut: its last page lacks 1 bytes.");
        QTest::newRow("PicLoc Binary, accepted")
            << QStringLiteral("damaged/picloc-binary-type.mdb") << true
            << QStringLiteral("PicLoc: the column is declared Binary");
        const QString ole = QStringLiteral("(PH-BFA), Airline: the column is declared OLE Object, "
                                           "which holds no text");
        QTest::newRow("Airline OLE, refused")
            << QStringLiteral("typed/spotlog-airline-ole.mdb") << false << ole;
        QTest::newRow("Airline OLE, accepted")
            << QStringLiteral("typed/spotlog-airline-ole.mdb") << true << ole;
    }

    void damagedJetFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, accept);
        QFETCH(QString, damage);
        const QByteArray before = contentOf(jetTestFile(file));
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("Skyfolio.mdb"));
        QStringList arguments{QStringLiteral("--import-jet"), jetTestFile(file), out};
        if (accept)
            arguments << QStringLiteral("--accept-damaged");
        QString errors;
        QString output;
        const int exitCode = runTool(arguments, &errors, &output);
        // Checked before the two outcomes part, so it holds for a refused import as well as an
        // accepted one.
        QCOMPARE(contentOf(jetTestFile(file)), before);
        if (!accept) {
            QCOMPARE(exitCode, 1);
            QVERIFY2(errors.contains(damage) && errors.contains(QStringLiteral("--accept-damaged")),
                     qPrintable(errors));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
            return;
        }
        QVERIFY2(exitCode == 0, qPrintable(errors));
        const QString report = QStringLiteral("Skyfolio.import-report.txt");
        // The listing is sorted by name, which puts "Skyfolio.import-report.txt" before
        // "Skyfolio.mdb".
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{report, QStringLiteral("Skyfolio.mdb")}));
        QVERIFY2(output.contains(report), qPrintable(output));
        QVERIFY(QString::fromUtf8(contentOf(dir.filePath(report))).contains(damage));
    }

    // A signal while the reader is busy cancels: the reader goes, no file is left.
    void signalCancels_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    // Starts an import whose reader falls silent partway, waits for progress, sends the signal,
    // and then checks the exit code, the message, the files and the reader process.
    void signalCancels()
    {
        QFETCH(int, signal);
        // The tool finds its reader beside itself: a copy of it beside one that stops answering.
        QTemporaryDir tools;
        const QString tool = tools.filePath(QStringLiteral("make-catalogue"));
        QVERIFY(QFile::copy(QStringLiteral(MAKE_CATALOGUE_PATH), tool));
        const QString pidFile = tools.filePath(QStringLiteral("reader.pid"));
        writeReaderScript(tools.filePath(QStringLiteral("skyfolio-jetread")),
                          QStringLiteral("echo $$ > '%1'\n\"$READER\" \"$@\" | head -n "
                                         "100\nexec sleep 600")
                              .arg(pidFile));
        QTemporaryDir dir;
        const QString jet = jetTestFile(QStringLiteral("spotlog-jet4-v2000.mdb"));
        const QByteArray before = contentOf(jet);
        QProcess process;
        // The reader timeout is as long as the sleep, so that the signal, not the reader's
        // silence, ends the import.
        process.start(tool, {QStringLiteral("--reader-timeout"), QStringLiteral("600"),
                             QStringLiteral("--import-jet"), jet,
                             dir.filePath(QStringLiteral("Skyfolio.mdb"))});
        QString errors;
        // The macro evaluates this expression again and again, and each read takes away what has
        // arrived. Adding to errors keeps the earlier pieces, so the text is found even when it
        // comes in two parts.
        QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromUtf8(process.readAllStandardError()))
                                     .contains(QStringLiteral("read 10 %")),
                                 20000);
        QVERIFY(!QDir(dir.path()).entryList(QDir::Files).isEmpty()); // the new catalogue, begun
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(20000));
        errors += QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(errors.contains(QStringLiteral("cancelled")), qPrintable(errors));
        // Hidden files are listed too, so a leftover with a leading dot would also fail the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(contentOf(jet), before);
        // Signal 0 delivers nothing and only asks whether the process exists; -1 here means that
        // the reader has gone. An empty pid file would read as 0, which stands for the test's own
        // process group and gives 0, so the check would fail rather than pass by mistake.
        QCOMPARE(::kill(pid_t(contentOf(pidFile).trimmed().toInt()), 0), -1);
    }

    // Maps the pictures to another directory and back. The difference in the middle proves that
    // mapping changed the entries, without which the final match would say nothing about
    // unmapping.
    void mapAndUnmapPictures()
    {
        const QString file = QStringLiteral("spotlog-jet4-v2000.mdb");
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("Skyfolio.mdb"));
        QCOMPARE(runTool({QStringLiteral("--import-jet"), jetTestFile(file), out}), 0);
        QString output;
        // The target directory holds no pictures, so the tool must report that none of the mapped
        // ones exist.
        QCOMPARE(runTool({QStringLiteral("--map-pictures"), QStringLiteral("C:\\Slides\\"),
                          QStringLiteral("--to"), dir.path(), out},
                         nullptr, &output),
                 0);
        QVERIFY2(output.contains(QStringLiteral(" entries mapped, 0 of their pictures exist")),
                 qPrintable(output));
        QVERIFY(!differenceFromExpected(out, file).isEmpty());
        // Connections of this process are closed before the tool changes the file again.
        db::DbEngine::instance().closeAll();
        QCOMPARE(runTool({QStringLiteral("--unmap-pictures"), out}, nullptr, &output), 0);
        const QString difference = differenceFromExpected(out, file);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The sidecars of a protected catalogue from the command line: how many, which failed and
    // the exit status a script reads; then in Lightroom's naming.
    void writeSidecars()
    {
        const TestCatalogue catalogue(CatalogueRecipe{.password = QStringLiteral("pw")});
        QTemporaryDir pictures;
        QStringList paths;
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            paths << copyPicture(pictures.path(), QString::fromLatin1(name));
        catalogue.insert({{{QStringLiteral("PicLoc"), paths[0]},
                           {QStringLiteral("Registration"), QStringLiteral("PH-BUA")}},
                          {{QStringLiteral("PicLoc"), paths[1]}},
                          {{QStringLiteral("PicLoc"), paths[2]}}},
                         QStringLiteral(";pwd=pw"));
        QVERIFY(QDir().mkdir(paths[2] + QStringLiteral(".xmp"))); // in the sidecar's way
        const QStringList write = {QStringLiteral("--write-sidecars"), QStringLiteral("--password"),
                                   QStringLiteral("pw"), catalogue.path()};
        QString output;
        QString errors;
        QCOMPARE(runTool(write, &errors, &output), 1);
        QCOMPARE(output, QStringLiteral("2 sidecars written, 1 failed\n"));
        QVERIFY2(
            errors.contains(QStringLiteral("not written: ") + paths[2] + QStringLiteral(".xmp: ")),
            qPrintable(errors));
        QCOMPARE(exiftoolText(exiftoolTags(paths[0] + QStringLiteral(".xmp")),
                              QStringLiteral("XMP-skyfolio:Registration")),
                 QStringLiteral("PH-BUA"));

        QVERIFY(QDir().rmdir(paths[2] + QStringLiteral(".xmp")));
        QCOMPARE(runTool(write + QStringList{QStringLiteral("--sidecar-name"),
                                             QStringLiteral("photo.xmp")},
                         &errors, &output),
                 0);
        QCOMPARE(output, QStringLiteral("3 sidecars written\n"));
        QVERIFY(QFile::exists(pictures.filePath(QStringLiteral("c.xmp"))));
        QCOMPARE(runTool({QStringLiteral("--write-sidecars"), catalogue.path()}, &errors), 1);
        QVERIFY2(errors.contains(QStringLiteral("3031")), qPrintable(errors)); // password needed
    }
};

// The Q_OBJECT class is defined in this source file, so its generated meta-object code has to be
// included after it, or the program would not link.
QTEST_MAIN(MakeCatalogueTest)
#include "tst_makecatalogue.moc"
