// A folder of photographs in: the pictures no entry links are proposed with their EXIF date
// and the registration their names hold, added in one transaction and taken back by one undo.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/pictures/addpicturesform.h"
#include "catalogue/pictures/pictureproposals.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/store/bulkchange.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/entryhistory.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/filedialog.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/sidecartesting.h"
#include "tests/support/testcatalogue.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using catalogue::AddPicturesForm;

namespace {

// The macro must expand to a string literal, since it is joined to the next literal when compiled.
const QString Images = QStringLiteral(SKYFOLIO_TEST_DATA "/images/");
// EXIF DateTimeOriginal 2003:11:23 18:07:37.
const QString WithDate = Images + QStringLiteral("deb-goexif/sample1.jpg");
// Has no date to offer, so the tests expect a Null DateM for its copies.
const QString WithoutExif = Images + QStringLiteral("deb-golang-image/video-001.jpeg");

// One row of the table as the file holds it; Null reads "<null>".
QString row(const db::Statement &statement)
{
    // Values are joined with a bar so that a whole row compares as one string, such as
    // "a.jpg|<null>|G-EUPT". Null and empty text stay distinct.
    QStringList values;
    for (int i = 0; i < statement.columnCount(); ++i)
        values << (statement.isNull(i) ? QStringLiteral("<null>") : statement.value(i).toString());
    return values.join(QLatin1Char('|'));
}

} // namespace

class AddPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        QVERIFY(folder_.isValid());
    }

    void cleanup()
    {
        // The responder set by listed() captures this object, so it is cleared before anything
        // else.
        ui::FileDialogs::setFolderResponder({});
        // Some tests never open the window, such as the file name and cancellation ones.
        if (fixture_->isOpen())
            fixture_->window().close();
        fixture_.reset();
        // folder_ keeps its path for the life of the test object, so the directory is emptied and
        // made again instead of being replaced.
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
    }

    // An empty expected registration means that the name holds none.
    void registrationInFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("registration");
        QTest::newRow("mark, hyphen, airline") << "PH-BUA_KLM"
                                               << "PH-BUA";
        QTest::newRow("US without hyphen") << "N123AB"
                                           << "N123AB";
        QTest::newRow("blank and year after") << "D-AIMA 2019"
                                              << "D-AIMA";
        // Small letters are recognised and come back as capitals.
        QTest::newRow("small letters") << "ph-bua"
                                       << "PH-BUA";
        QTest::newRow("digit first mark") << "9M-MRA landing"
                                          << "9M-MRA";
        QTest::newRow("letter digit mark") << "A6-EDA"
                                           << "A6-EDA";
        QTest::newRow("Japan") << "JA8089"
                               << "JA8089";
        QTest::newRow("Korea") << "HL7700_ICN"
                               << "HL7700";
        // The digits and hyphens of the date must neither pass for a mark nor hide the one after
        // it.
        QTest::newRow("after a date") << "2019-05-12_G-EUPT"
                                      << "G-EUPT";
        // The hyphen after KLM must not make the airline the start of the mark: PH-BXA is wanted,
        // not KLM-PH.
        QTest::newRow("after an airline") << "KLM-PH-BXA"
                                          << "PH-BXA";
        QTest::newRow("camera name") << "IMG_0001"
                                     << "";
        // Its tail N1234 has the shape of a US mark, but letters stand directly before it, so it
        // does not count.
        QTest::newRow("camera name with N") << "DSCN1234"
                                            << "";
        QTest::newRow("word and number") << "photo-1"
                                         << "";
        // Seven digits are too many, and the name must not be cut down to a shorter mark that
        // would fit.
        QTest::newRow("too long a number") << "N1234567"
                                           << "";
        QTest::newRow("plain word") << "holiday"
                                    << "";
    }

    void registrationInFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, registration);
        QCOMPARE(catalogue::registrationInFileName(name), registration);
    }

    // Every proposal becomes an entry as the user left it: the EXIF date as the calendar
    // writes it, none for a file without EXIF, the registration from the name and its
    // country (which follows a registration typed over), the picture linked with its mark;
    // an unticked row is not added.
    void addsTheTickedProposals()
    {
        copy(WithDate, QStringLiteral("PH-BUA_KLM.jpg"));
        copy(WithoutExif, QStringLiteral("sub/scan 12.jpg"));
        copy(WithoutExif, QStringLiteral("N123AB.jpg"));
        AddPicturesForm *form = listed();
        QVERIFY(form);
        QTableWidget *table = controlNamed<QTableWidget>(*form, "Proposals");
        QCOMPARE(table->rowCount(), 3);
        // Thumbnails came for the pictures, made off the window's thread.
        QVERIFY(!table->item(rowOf(table, QStringLiteral("PH-BUA_KLM.jpg")), 0)->icon().isNull());
        const int unticked = rowOf(table, QStringLiteral("N123AB.jpg"));
        table->item(unticked, 0)->setCheckState(Qt::Unchecked);
        const int scan = rowOf(table, QStringLiteral("scan 12.jpg"));
        table->item(scan, 3)->setText(QStringLiteral("G-EUPT"));
        QVERIFY(add(form));
        QCOMPARE(added(), QStringList({path("PH-BUA_KLM.jpg") + QLatin1Char('|') +
                                           catalogue::dateTakenText(QDate(2003, 11, 23)) +
                                           QStringLiteral("|PH-BUA|Netherlands|x"),
                                       path("sub/scan 12.jpg") +
                                           QStringLiteral("|<null>|G-EUPT|United Kingdom|x")}));
        QCOMPARE(fixture_->window().windowTitle(), QStringLiteral("Skyfolio - Total Records 2"));
    }

    // A file an entry links already is not proposed, however the entry spells its path: with
    // "./" and doubled separators, or through a linked folder.
    void linkedFilesAreNotProposed()
    {
        copy(WithoutExif, QStringLiteral("real/linked.jpg"));
        copy(WithoutExif, QStringLiteral("real/by alias.jpg"));
        copy(WithoutExif, QStringLiteral("new.jpg"));
        // The second name becomes a link to the first, so each file under real can also be reached
        // through alias.
        QVERIFY(QFile::link(folder_.filePath(QStringLiteral("real")),
                            folder_.filePath(QStringLiteral("alias"))));
        fixture_->catalogue().insert(
            {{{QStringLiteral("PicLoc"), folder_.path() + QStringLiteral("/./real//linked.jpg")}},
             {{QStringLiteral("PicLoc"), folder_.path() + QStringLiteral("/alias/by alias.jpg")}}});
        AddPicturesForm *form = listed();
        QVERIFY(form);
        QTableWidget *table = controlNamed<QTableWidget>(*form, "Proposals");
        // One row also shows that the files under real do not come back as new ones by way of
        // alias.
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("new.jpg"));
    }

    // Undo removes exactly the entries just added, and only once.
    void addThenUndo()
    {
        // An entry from before the addition would show an undo that removes too much.
        fixture_->catalogue().insert({{{QStringLiteral("Airline"), QStringLiteral("KLM")}}});
        copy(WithDate, QStringLiteral("a.jpg"));
        copy(WithoutExif, QStringLiteral("b.jpg"));
        // The snapshot holds rowid and every column, so the comparison after the undo covers
        // identity as well as content.
        const QStringList before = table();
        AddPicturesForm *form = listed();
        QVERIFY(form);
        QVERIFY(add(form));
        QCOMPARE(table().size(), 3);
        // The spy must exist before the click, or a signal sent early would be missed.
        QSignalSpy written(form, &AddPicturesForm::writeFinished);
        QVERIFY(click(*form, "UndoCMD"));
        QVERIFY(written.wait(20000));
        QCOMPARE(table(), before);
        // The disabled button is what keeps the undo from being run twice.
        QVERIFY(!controlNamed<QPushButton>(*form, "UndoCMD")->isEnabled());
        QCOMPARE(fixture_->window().windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
    }

    // The addition joins the history of the run: Ctrl+Z in the main window takes it back,
    // after which the window's own Undo has nothing left; Redo adds the entries again.
    void additionUndoneFromTheMainWindow()
    {
        copy(WithDate, QStringLiteral("a.jpg"));
        const QStringList before = fixture_->catalogue().rows();
        AddPicturesForm *form = listed();
        QVERIFY(form);
        QVERIFY(add(form));
        const QStringList added = fixture_->catalogue().rows();
        QCOMPARE(added.size(), before.size() + 1);
        for (const bool undoing : {true, false}) {
            QSignalSpy finished(&fixture_->window().session().history(),
                                &catalogue::EntryHistory::finished);
            controlNamed<QAction>(fixture_->window(), undoing ? "undoAction" : "redoAction")
                ->trigger();
            QVERIFY(finished.wait(20000));
            QCOMPARE(fixture_->catalogue().rows(), undoing ? before : added);
            if (undoing)
                QVERIFY(!controlNamed<QPushButton>(*form, "UndoCMD")->isEnabled());
        }
    }

    // An addition stopped part-way rolls back: no entry is added.
    void cancelledAdditionAddsNothing()
    {
        const QStringList before = table();
        std::vector<QVariantMap> entries(300, {{QStringLiteral("Airline"), QStringLiteral("X")}});
        std::atomic_bool cancel{false};
        const auto database = fixture_->catalogue().open();
        // The first progress report sets the flag that the running addition watches, so the stop
        // comes after work has begun. Both the flag and the entries have to outlive the call.
        const auto change = catalogue::BulkChange::addEntries(
            *database, entries,
            {.progress = [&](qint64, qint64) { cancel = true; }, .cancel = &cancel});
        // Closed before table() opens its own connection to read what was kept.
        database->close();
        QVERIFY(!change);
        QCOMPARE(table(), before);
    }

    // A listing stopped before it ends proposes nothing.
    void cancelledListingProposesNothing()
    {
        copy(WithDate, QStringLiteral("a.jpg"));
        const std::atomic_bool cancel{true};
        const auto search = catalogue::proposePictures(
            fixture_->catalogue().path(), folder_.path(), true,
            catalogue::SidecarNaming::AfterPictureName, cancel, [](qint64, qint64) {});
        QVERIFY(search.cancelled);
        QVERIFY(search.proposals.empty());
    }

    // Damaged and odd files are proposed without a date, and their thumbnails end: EXIF that
    // loops or lies, a truncated file, a header declaring 60000 x 60000 pixels, a text file
    // named .jpg.
    void damagedFilesAreProposedQuickly()
    {
        const QStringList odd = {
            QStringLiteral("deb-goexif/huge_tag_exif.jpg"),
            QStringLiteral("deb-goexif/max_uint32_exif.jpg"),
            QStringLiteral("deb-goexif/infinite_loop_exif.jpg"),
            QStringLiteral("deb-goexif/FailedHash-NoDate-sep-remembory.jpg"),
            QStringLiteral("deb-golang-image/video-001.progressive.truncated.jpeg"),
            QStringLiteral("declared-60000x60000.jpg"),
            QStringLiteral("COPYING-gdk-pixbuf")};
        // Each copy is named odd0.jpg to odd6.jpg, so even the plain text file is taken for a
        // picture by its name.
        for (int i = 0; i < odd.size(); ++i)
            copy(Images + odd[i], QStringLiteral("odd%1.jpg").arg(i));
        AddPicturesForm *form = listed();
        QVERIFY(form);
        QTableWidget *table = controlNamed<QTableWidget>(*form, "Proposals");
        QCOMPARE(table->rowCount(), odd.size());
        // An empty date cell means that nothing was read from the damaged EXIF.
        for (int row = 0; row < table->rowCount(); ++row)
            QCOMPARE(table->item(row, 2)->text(), QString());
    }

    // Sidecars fill the rows: Skyfolio's own exactly, a tag tree another program wrote (and
    // the user changed in exiftool), and a damaged one is named while the listing goes on.
    void sidecarsFillTheRows()
    {
        copy(WithDate, QStringLiteral("own.jpg"));
        copy(WithDate, QStringLiteral("tagged.jpg"));
        copy(WithDate, QStringLiteral("PH-BUA damaged.jpg"));
        QCOMPARE(
            catalogue::writeSidecar(folder_.filePath(QStringLiteral("own.jpg.xmp")),
                                    {{QStringLiteral("Airline"), QStringLiteral("KLM")},
                                     {QStringLiteral("Registration"), QStringLiteral("PH-BXA")},
                                     {QStringLiteral("Type"), QStringLiteral("B737")}}),
            std::nullopt);
        const QString tagged = folder_.filePath(QStringLiteral("tagged.xmp"));
        runExiftool({QStringLiteral("-XMP-lr:HierarchicalSubject=Aircraft|Registration|D-AIMA"),
                     QStringLiteral("-XMP-lr:HierarchicalSubject+=Aircraft|Airline|Lufthansa"),
                     QStringLiteral("-XMP-iptcCore:Location=Frankfurt"), tagged});
        runExiftool({QStringLiteral("-overwrite_original"),
                     QStringLiteral("-XMP-lr:HierarchicalSubject-=Aircraft|Airline|Lufthansa"),
                     QStringLiteral("-XMP-lr:HierarchicalSubject+=Aircraft|Airline|Condor"),
                     tagged});
        QFile damaged(folder_.filePath(QStringLiteral("PH-BUA damaged.jpg.xmp")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><oops");
        damaged.close();

        AddPicturesForm *form = listed();
        QVERIFY(form);
        QTableWidget *table = controlNamed<QTableWidget>(*form, "Proposals");
        QCOMPARE(table->rowCount(), 3);
        const auto cells = [table](int row) {
            QStringList texts;
            for (int column = 2; column < table->columnCount(); ++column)
                texts << table->item(row, column)->text();
            return texts.join(u'|');
        };
        QCOMPARE(cells(rowOf(table, QStringLiteral("own.jpg"))),
                 QStringLiteral("|PH-BXA|KLM|B737|||Read from own.jpg.xmp"));
        QCOMPARE(cells(rowOf(table, QStringLiteral("tagged.jpg"))),
                 catalogue::dateTakenText(QDate(2003, 11, 23)) +
                     QStringLiteral("|D-AIMA|Condor||Frankfurt|Germany|Read from tagged.xmp"));
        const QString damagedRow = cells(rowOf(table, QStringLiteral("PH-BUA damaged.jpg")));
        QVERIFY2(damagedRow.startsWith(catalogue::dateTakenText(QDate(2003, 11, 23)) +
                                       QStringLiteral("|PH-BUA||||Netherlands|PH-BUA "
                                                      "damaged.jpg.xmp could not be read: ")),
                 qPrintable(damagedRow));
    }

    // Without a sidecar, the picture's own XMP tells, or its IPTC when it has no XMP; XMP the
    // picture holds damaged is named, and the file's own guesses stand.
    void proposalFromThePicturesOwnMetadata_data()
    {
        QTest::addColumn<QStringList>("exiftool"); // what exiftool writes into the picture
        QTest::addColumn<QString>("columns");      // Registration|Airline|Location|Info
        QTest::addColumn<QString>("note");
        QTest::newRow("XMP tag tree")
            << QStringList{QStringLiteral(
                               "-XMP-lr:HierarchicalSubject=Aircraft|Registration|D-ABYA"),
                           QStringLiteral(
                               "-XMP-lr:HierarchicalSubject+=Aircraft|Airline|Lufthansa")}
            << "D-ABYA|Lufthansa||"
            << "Read from the picture's own metadata";
        QTest::newRow("IPTC only") << QStringList{QStringLiteral("-IPTC:Sub-location=Schiphol"),
                                                  QStringLiteral("-IPTC:Caption-Abstract=Dusk")}
                                   << "PH-BUA||Schiphol|Dusk"
                                   << "Read from the picture's own metadata";
        QTest::newRow("damaged XMP") << QStringList() << "PH-BUA|||"
                                     << "The picture's XMP could not be read: its XMP is not "
                                        "well-formed";
    }

    void proposalFromThePicturesOwnMetadata()
    {
        QFETCH(QStringList, exiftool);
        const QString picture = folder_.filePath(QStringLiteral("PH-BUA.jpg"));
        if (exiftool.isEmpty()) {
            // An XMP segment right after the start of the JPEG, cut off in its first element.
            QFile source(WithDate);
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QByteArray bytes = source.readAll();
            const QByteArray payload =
                QByteArray("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta xmlns:x=\"ad";
            QByteArray segment("\xff\xe1");
            segment.append(char((payload.size() + 2) >> 8))
                .append(char((payload.size() + 2) & 0xff));
            QFile target(picture);
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.write(bytes.left(2) + segment + payload + bytes.mid(2));
        } else {
            copy(WithDate, QStringLiteral("PH-BUA.jpg"));
            runExiftool(QStringList{QStringLiteral("-overwrite_original")} + exiftool +
                        QStringList{picture});
        }
        const catalogue::PictureProposal proposal =
            catalogue::proposalFor(picture, catalogue::SidecarNaming::AfterPictureName);
        QStringList columns;
        for (const char *column : {"Registration", "Airline", "Location", "Info"})
            columns << proposal.values.value(QString::fromLatin1(column)).toString();
        QTEST(columns.join(u'|'), "columns");
        QTEST(proposal.note, "note");
        QCOMPARE(proposal.values.value(QStringLiteral("DateM")).toString(),
                 catalogue::dateTakenText(QDate(2003, 11, 23)));
    }

    // A value typed once goes to every selected row, and to their entries.
    void setForTheSelectedRows()
    {
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            copy(WithoutExif, QString::fromLatin1(name));
        AddPicturesForm *form = listed();
        QVERIFY(form);
        QTableWidget *table = controlNamed<QTableWidget>(*form, "Proposals");
        table->clearSelection();
        for (const char *name : {"a.jpg", "c.jpg"})
            table->selectionModel()->select(
                table->model()->index(rowOf(table, QString::fromLatin1(name)), 1),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        auto *columnBox = controlNamed<QComboBox>(*form, "SetColumnBox");
        columnBox->setCurrentIndex(columnBox->findText(QStringLiteral("Location")));
        controlNamed<QLineEdit>(*form, "SetValueBox")->setText(QStringLiteral("Schiphol"));
        QVERIFY(click(*form, "SetCMD"));
        QVERIFY(add(form));
        QCOMPARE(query(QStringLiteral("select PicLoc, Location from spotlog order by PicLoc")),
                 QStringList({path("a.jpg") + QStringLiteral("|Schiphol"),
                              path("b.jpg") + QStringLiteral("|<null>"),
                              path("c.jpg") + QStringLiteral("|Schiphol")}));
    }

    // Entries written to sidecars come back into a fresh catalogue identical in all their
    // columns: Nulls, empty texts, blanks, line breaks and control characters included.
    void sidecarsRoundTrip()
    {
        QStringList names;
        QList<QVariantMap> entries;
        const std::vector<std::vector<const char *>> values = {
            {"KLM", "Netherlands", "Boeing 737-800", "PH-BXA", "29595/107", "Schiphol",
             "Landing\r\non 18R", "", "12", "B", "7", "", "2003-11-23", "3"},
            {"", " Air France ", "<null>", "F-GKXA", "<null>", "Orly", "<null>", "", "", "<null>",
             "type=Seq 1", "", "23/11/2003", "bell\x07"},
        };
        for (size_t i = 0; i < values.size(); ++i) {
            const QString name = QStringLiteral("entry%1.jpg").arg(i);
            copy(WithDate, name);
            QVariantMap entry;
            for (int column = 0; column < CurrentSpotlogColumns.size(); ++column) {
                const QString value = QString::fromUtf8(values[i][size_t(column)]);
                entry.insert(CurrentSpotlogColumns[column],
                             value == QLatin1String("<null>") ? QVariant() : QVariant(value));
            }
            entry.insert(QStringLiteral("PicLoc"), path(name.toUtf8().constData()));
            entry.insert(QStringLiteral("Pic"), QStringLiteral("x"));
            entries << entry;
        }
        TestCatalogue source;
        source.insert(entries);
        const std::atomic_bool cancel{false};
        const auto writing = catalogue::writeSidecars(
            source.path(), db::Select::wholeTable(QStringLiteral("spotlog")),
            catalogue::SidecarNaming::AfterPictureName, cancel, {});
        QCOMPARE(writing.written, 2);

        AddPicturesForm *form = listed();
        QVERIFY(form);
        QVERIFY(add(form));
        const QString all = QStringLiteral("select * from spotlog order by PicLoc");
        QStringList expected;
        const auto database = source.open();
        database->scan(all, [&](const db::Statement &statement) {
            expected << row(statement);
            return true;
        });
        database->close();
        QCOMPARE(query(all), expected);
    }

private:
    // Spelled as the tests expect PicLoc to be stored, with the platform's own separators.
    QString path(const char *name) const
    {
        return QDir::toNativeSeparators(folder_.filePath(QString::fromUtf8(name)));
    }

    void copy(const QString &from, const QString &name)
    {
        // QFile::copy neither creates folders nor replaces a file, so the parent is made first and
        // each name can be used once per test.
        QDir().mkpath(QFileInfo(folder_.filePath(name)).absolutePath());
        // A failure here is recorded but returns only from this helper; the calling test goes on.
        QVERIFY2(QFile::copy(from, folder_.filePath(name)), qPrintable(name));
    }

    static int rowOf(QTableWidget *table, const QString &fileName)
    {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 1)->text() == fileName)
                return row;
        }
        // Ends the program, so callers get a usable row number and need not check for -1.
        qFatal("no row for %s", qPrintable(fileName));
    }

    QStringList query(const QString &sql) const
    {
        // A separate connection reads what is stored in the file, not what the window shows.
        const auto database = fixture_->catalogue().open();
        QStringList rows;
        database->scan(sql, [&](const db::Statement &statement) {
            rows << row(statement);
            // True asks the scan to carry on with the next row.
            return true;
        });
        database->close();
        return rows;
    }

    QStringList table() const
    {
        return query(QStringLiteral("select rowid, * from spotlog order by rowid"));
    }

    QStringList added() const
    {
        // Entries without a picture are left out, and the order is fixed by path so that lists can
        // be compared.
        return query(QStringLiteral("select PicLoc, DateM, Registration, Country, Pic from "
                                    "spotlog where PicLoc is not null order by PicLoc"));
    }

    // The folder chosen through "Add pictures…" of the edit detail view, and listed.
    AddPicturesForm *listed()
    {
        // Files and entries must be in place before this call, since the listing reads both. Any
        // step that fails gives nullptr, which callers check.
        if (!fixture_->open())
            return nullptr;
        clickTab(fixture_->window(), QStringLiteral("Edit Detail View"));
        // Answers the folder dialog in place of a user, so it has to be set before the click that
        // asks for the folder.
        ui::FileDialogs::setFolderResponder([this](const QString &) { return folder_.path(); });
        if (!click(fixture_->window(), "AddPicturesCMD"))
            return nullptr;
        auto *form = fixture_->window().findChild<AddPicturesForm *>();
        if (!form)
            return nullptr;
        // The listing and then its thumbnails end through the event loop.
        QSignalSpy listed(form, &AddPicturesForm::listingFinished);
        QSignalSpy thumbnails(form, &AddPicturesForm::thumbnailsFinished);
        // The thumbnails may already have ended while the listing was awaited. Waiting then would
        // last the full 20 seconds for a signal that has passed, so the spy is looked at first.
        if (!listed.wait(20000) || (thumbnails.isEmpty() && !thumbnails.wait(20000)))
            return nullptr;
        return form;
    }

    [[nodiscard]] bool add(AddPicturesForm *form)
    {
        // Connected before the click so that a quick write is not missed.
        QSignalSpy written(form, &AddPicturesForm::writeFinished);
        return click(*form, "AddCMD") && written.wait(20000);
    }

    std::unique_ptr<MainWindowFixture> fixture_;
    // Made once with the test object and shared by its tests; cleanup() empties it.
    QTemporaryDir folder_;
};

QTEST_MAIN(AddPicturesTest)
#include "tst_addpictures.moc"
