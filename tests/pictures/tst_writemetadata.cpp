// Sidecars from the main window: "Write picture metadata..." for the entries shown or the whole
// catalogue, its settings, and sidecars kept up to date as entries are stored.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/pictures/writemetadataform.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/sidecars/sidecarfiles.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/entryhistory.h"
#include "shared/programdirectory.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/sidecartesting.h"
#include "tests/support/uitesting.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using catalogue::WriteMetadataForm;

class WriteMetadataTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        QVERIFY(folder_.isValid());
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            pictures_ << copyPicture(folder_.path(), QString::fromLatin1(name));
        // Marked as the program marks a picture that exists: showing them changes nothing.
        const QStringList airlines = {QStringLiteral("KLM"), QStringLiteral("SAS"),
                                      QStringLiteral("KLM")};
        QList<QVariantMap> entries;
        for (int i = 0; i < pictures_.size(); ++i)
            entries << QVariantMap{{QStringLiteral("PicLoc"), pictures_[i]},
                                   {QStringLiteral("Pic"), QStringLiteral("x")},
                                   {QStringLiteral("Airline"), airlines[i]}};
        fixture_->catalogue().insert(entries);
    }

    void cleanup()
    {
        if (fixture_->isOpen())
            fixture_->window().close();
        fixture_.reset();
        pictures_.clear();
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
    }

    // The entries the grid shows, then the whole catalogue in Lightroom's naming; a sidecar
    // that cannot be written is listed with its cause, and the summary counts it.
    void writesTheEntriesShownOrAll()
    {
        QVERIFY(fixture_->openShown());
        QVERIFY(fixture_->window().session().run(
            catalogue::CatalogueQuery::search(QStringLiteral("Airline"), QStringLiteral("SAS"))));
        QVERIFY(QDir().mkdir(folder_.filePath(QStringLiteral("c.xmp")))); // in the way
        QString summary;
        QStringList failures;
        write([&](WriteMetadataForm *form) {
            summary = controlNamed<QLabel>(*form, "Summary")->text();
            failures = listed(*form);
        });
        QCOMPARE(summary, QStringLiteral("1 sidecars written."));
        QCOMPARE(failures, QStringList());
        QVERIFY(QFile::exists(pictures_[1] + QStringLiteral(".xmp")));
        QVERIFY(!QFile::exists(pictures_[0] + QStringLiteral(".xmp"))); // not shown

        write(
            [&](WriteMetadataForm *form) {
                summary = controlNamed<QLabel>(*form, "Summary")->text();
                failures = listed(*form);
            },
            [](WriteMetadataForm *form) {
                controlNamed<QRadioButton>(*form, "WholeOPT")->setChecked(true);
                controlNamed<QRadioButton>(*form, "InsteadOfSuffixOPT")->setChecked(true);
            });
        QCOMPARE(summary, QStringLiteral("2 sidecars written. 1 could not be written; they are "
                                         "listed below."));
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures[0].startsWith(folder_.filePath(QStringLiteral("c.xmp: "))),
                 qPrintable(failures[0]));
        QCOMPARE(exiftoolText(exiftoolTags(folder_.filePath(QStringLiteral("b.xmp"))),
                              QStringLiteral("XMP-skyfolio:Airline")),
                 QStringLiteral("SAS"));
        // The naming chosen is the program's setting from now on.
        QCOMPARE(catalogue::SidecarSettings::read(settingsPath()).naming,
                 catalogue::SidecarNaming::InsteadOfSuffix);
    }

    // With the setting on, an entry stored brings its sidecar along; with it off, nothing is
    // written.
    void storedEntriesKeepTheirSidecars_data()
    {
        QTest::addColumn<bool>("keepUpToDate");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void storedEntriesKeepTheirSidecars()
    {
        QFETCH(bool, keepUpToDate);
        QVERIFY(
            (catalogue::SidecarSettings{catalogue::SidecarNaming::AfterPictureName, keepUpToDate}
                 .write(settingsPath())));
        QVERIFY(fixture_->openShown());
        clickTab(fixture_->window(), QStringLiteral("Edit Detail View"));
        QLineEdit *airline = detailBox(fixture_->window(), 0);
        airline->selectAll();
        QTest::keyClicks(airline, QStringLiteral("Transavia"));
        QVERIFY(click(fixture_->window(), "Command6"));
        QVERIFY(finishBackgroundWork());
        const auto sidecars = [this] {
            QStringList written;
            for (const QString &picture : std::as_const(pictures_)) {
                if (QFile::exists(picture + QStringLiteral(".xmp")))
                    written << QString::fromUtf8(readFile(picture + QStringLiteral(".xmp")));
            }
            return written;
        };
        QCOMPARE(sidecars().size(), keepUpToDate ? 1 : 0);
        if (!keepUpToDate)
            return;
        QVERIFY(sidecars()[0].contains(QLatin1String("skyfolio:Airline=\"Transavia\"")));

        // An undo is a change stored too.
        catalogue::EntryHistory &history = fixture_->window().session().history();
        QSignalSpy undone(&history, &catalogue::EntryHistory::finished);
        history.undo(fixture_->catalogue().path());
        QVERIFY(undone.wait(20000));
        QVERIFY(finishBackgroundWork());
        QTRY_VERIFY_WITH_TIMEOUT(
            !sidecars()[0].contains(QLatin1String("skyfolio:Airline=\"Transavia\"")), 20000);
        QVERIFY(sidecars()[0].contains(QLatin1String("skyfolio:Airline=\"")));
    }

private:
    QString settingsPath() const
    {
        return QDir(fixture_->catalogue().directory()).filePath(catalogue::SidecarSettingsFileName);
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList listed(const WriteMetadataForm &form)
    {
        QStringList items;
        auto *list = controlNamed<QListWidget>(form, "Failures");
        for (int row = 0; row < list->count(); ++row)
            items << list->item(row)->text();
        return items;
    }

    // Opens the window from the grid's pop-up menu, lets choose set it up, writes, hands the
    // finished window to look, and closes it.
    void write(const std::function<void(WriteMetadataForm *)> &look,
               const std::function<void(WriteMetadataForm *)> &choose = {})
    {
        whenModalShown([&](QWidget *dialog) {
            auto *form = qobject_cast<WriteMetadataForm *>(dialog);
            QVERIFY(form);
            if (choose)
                choose(form);
            QSignalSpy finished(form, &WriteMetadataForm::writingFinished);
            QVERIFY(click(*form, "WriteCMD"));
            QVERIFY(finished.wait(20000));
            look(form);
            QVERIFY(click(*form, "CloseCMD"));
        });
        auto *action = controlNamed<QAction>(fixture_->window(), "writeMetadata");
        QVERIFY(controlNamed<QMenu>(fixture_->window(), "Popup")->actions().contains(action));
        action->trigger();
    }

    std::unique_ptr<MainWindowFixture> fixture_;
    QTemporaryDir folder_;
    QStringList pictures_;
};

QTEST_MAIN(WriteMetadataTest)
#include "tst_writemetadata.moc"
