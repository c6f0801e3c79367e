// The statistics panel and the about box, driven through the main window.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/reports/frmabout.h"
#include "catalogue/schema/cataloguequery.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/statistics/statschart.h"
#include "catalogue/statistics/statspanel.h"
#include "catalogue/store/cataloguesession.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/filedialog.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/texts.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using catalogue::Form1;
using catalogue::frmAbout;
using catalogue::StatsChart;

namespace {

// Builds one catalogue row as a map from column name to value. Arguments left out become invalid
// variants, so a test names just the columns it cares about. PicLoc is not set here; counts() adds
// it for entries that need a picture on disk.
QVariantMap entry(const QVariant &airline, const QVariant &country = {}, const QVariant &type = {},
                  const QVariant &pic = {})
{
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), country},
            {QStringLiteral("Type"), type},
            {QStringLiteral("Pic"), pic}};
}

// Hidden boxes are passed over because a closed box can remain a child of the window until it is
// deleted, and counting it would make one open box look like two.
QList<frmAbout *> openAboutBoxes(const Form1 &window)
{
    QList<frmAbout *> open;
    for (frmAbout *box : window.findChildren<frmAbout *>()) {
        if (box->isVisible())
            open << box;
    }
    return open;
}

} // namespace

class StatisticsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { fixture_ = std::make_unique<MainWindowFixture>(); }

    void cleanup()
    {
        // The responder is set through a static call and would outlast the test that set it, so it
        // is emptied here even when saveChartAsPicture stops early.
        ui::FileDialogs::setSaveResponder({});
        // The window may never have been opened, as in versionText, or may already be closed, as
        // in aboutBoxGoesWithTheMainWindow, so the fixture is asked first.
        if (fixture_->isOpen())
            window().close();
        fixture_.reset();
    }

    void counts_data()
    {
        QTest::addColumn<QList<QVariantMap>>("entries");
        QTest::addColumn<QList<qint64>>("expected"); // airlines, countries, types, linked
        const QVariant null;
        const QString klm = QStringLiteral("KLM");
        QTest::newRow("empty table") << QList<QVariantMap>{} << QList<qint64>{0, 0, 0, 0};
        // Entries without an airline add nothing to the airline count but still count for their
        // country: KLM gives 1 airline, the two NL entries give 1 country, and no type or picture
        // is set.
        QTest::newRow("empty and null airline")
            << QList<QVariantMap>{entry(QString(QLatin1String("")), QStringLiteral("NL")),
                                  entry(null, QStringLiteral("NL")), entry(klm)}
            << QList<qint64>{1, 1, 0, 0};
        // Letter case does not separate values: KLM and klm are one airline beside Martinair, both
        // spellings of Netherlands are one country, and Fokker 100 and Fokker 70 are two types.
        // Linked counts entries, so two marked entries give 2 although they share one picture
        // file.
        QTest::newRow("one airline in two letter cases")
            << QList<QVariantMap>{entry(klm, QStringLiteral("Netherlands"),
                                        QStringLiteral("Fokker 100"), QStringLiteral("x")),
                                  entry(QStringLiteral("klm"), QStringLiteral("NETHERLANDS"),
                                        QStringLiteral("Fokker 70")),
                                  entry(QStringLiteral("Martinair"), QStringLiteral("Netherlands"),
                                        QStringLiteral("fokker 100"), QStringLiteral("x"))}
            << QList<qint64>{2, 1, 2, 2};
    }

    void counts()
    {
        QFETCH(QList<QVariantMap>, entries);
        QFETCH(QList<qint64>, expected);
        // A linked entry's picture exists: the main window clears the mark of one that does not.
        useAsProgramDirectory(fixture_->catalogue());
        // The loop takes each map by reference because PicLoc is written into it. The data rows
        // cannot hold the path themselves, since the catalogue directory is known only once the
        // fixture exists.
        for (QVariantMap &e : entries) {
            if (e.value(QStringLiteral("Pic")) == QStringLiteral("x"))
                e[QStringLiteral("PicLoc")] =
                    QDir(fixture_->catalogue().directory()).filePath(QStringLiteral("no.jpg"));
        }
        // The rows must be in the table, with their picture paths, before the window opens and
        // looks at the linked pictures.
        fixture_->catalogue().insert(entries);
        open();
        clickTab(window(), QStringLiteral("Stats"));
        auto *chart = controlNamed<catalogue::StatsChart>(window(), "MSChart1");
        // Nothing is shown until a count has been asked for, so the visibility checks at the end
        // prove that the click did it.
        QVERIFY(!chart->isVisible() && !controlNamed<QGroupBox>(window(), "Frame9")->isVisible());
        QVERIFY(click(controlNamed<QPushButton>(window(), "ChartCMD")));
        const char *const prefixes[] = {"Totaal Airlines: ", "Totaal Countries: ",
                                        "Totaal Aircraft Types: ", "Totaal Pictures Linked: "};
        // Chart rows start at 1 while the expected list starts at 0. The labels are Label13 to
        // Label16, so row 1 belongs to Label13 and expected[0], and row 4 to Label16 and
        // expected[3].
        for (int row = 1; row <= 4; ++row) {
            // The chart and the label are checked separately against the same number, so they
            // cannot drift apart. The label's text serves as the failure message.
            QVERIFY2(chart->rowValue(row) == expected[row - 1],
                     qPrintable(controlNamed<QLabel>(
                                    window(), qPrintable(QStringLiteral("Label%1").arg(12 + row)))
                                    ->text()));
            QCOMPARE(
                controlNamed<QLabel>(window(), qPrintable(QStringLiteral("Label%1").arg(12 + row)))
                    ->text(),
                QString::fromUtf8(prefixes[row - 1]) + QString::number(expected[row - 1]));
        }
        QCOMPARE(chart->rowLabel(4), QStringLiteral("Linked Pics"));
        QVERIFY(chart->isVisible() &&
                controlNamed<QPushButton>(window(), "WhichCMD")->isVisible() &&
                controlNamed<QGroupBox>(window(), "Frame9")->isVisible());
    }

    // The counts cover the table; the grid shows the whole catalogue again while the title
    // still gives the search's total.
    void afterSearch()
    {
        // Three different airlines, one of which the search finds, keep the two totals apart: 1
        // for the search and 3 for the table.
        fixture_->catalogue().insert({entry(QStringLiteral("KLM")),
                                      entry(QStringLiteral("Transavia")),
                                      entry(QStringLiteral("Martinair"))});
        open();
        QVERIFY(window().session().run(
            catalogue::CatalogueQuery::builder({{.column = QStringLiteral("Airline"),
                                                 .comparison = QStringLiteral("="),
                                                 .value = QStringLiteral("Transavia")}})));
        // The search runs on the session directly and not through the window's controls, so the
        // title has to be brought up to date by hand before it is compared.
        window().refreshCounters();
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
        clickTab(window(), QStringLiteral("Stats"));
        QVERIFY(click(controlNamed<QPushButton>(window(), "ChartCMD")));
        QCOMPARE(controlNamed<QLabel>(window(), "Label13")->text(),
                 QStringLiteral("Totaal Airlines: 3"));
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 catalogue::CatalogueQuery::allRecords().text());
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordset()->recordCount(), 3);
        // Positions count from 0, so the grid stands on the first record again.
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordset()->absolutePosition(),
                 0);
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
    }

    // The counts cannot reach the file: said once, the pointer back to normal, and the grid
    // on the whole catalogue as after a count.
    void storeError()
    {
        fixture_->catalogue().insert(
            {entry(QStringLiteral("KLM")), entry(QStringLiteral("Transavia"))});
        open();
        // Narrowing to one of the two entries first makes the return to the whole catalogue
        // visible: the record count at the end must be 2, not 1.
        QVERIFY(window().session().run(
            catalogue::CatalogueQuery::builder({{.column = QStringLiteral("Airline"),
                                                 .comparison = QStringLiteral("="),
                                                 .value = QStringLiteral("KLM")}})));
        clickTab(window(), QStringLiteral("Stats"));
        // Renaming the file makes the count fail without damaging any data. It is put back right
        // after the click, before the grid's recordset is read and the fixture is torn down.
        const QString moved = fixture_->catalogue().path() + QStringLiteral(".away");
        QVERIFY(QFile::rename(fixture_->catalogue().path(), moved));
        // Recording starts after the setup, so the one message expected below can come only from
        // the failed count.
        MessageRecorder messages;
        QVERIFY(click(controlNamed<QPushButton>(window(), "ChartCMD")));
        QVERIFY(QFile::rename(moved, fixture_->catalogue().path()));
        // A failed comparison leaves the test here, which keeps front() below from being called on
        // an empty list.
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY2(messages.texts().front().startsWith(QStringLiteral("Error:")),
                 qPrintable(messages.texts().front()));
        // Qt returns a null pointer when no override cursor is set, so a wait cursor left behind
        // by the failed count would show up here.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!controlNamed<QGroupBox>(window(), "Frame9")->isVisible());
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 catalogue::CatalogueQuery::allRecords().text());
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordset()->recordCount(), 2);
    }

    void chartType()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"))});
        open();
        clickTab(window(), QStringLiteral("Stats"));
        auto *chart = controlNamed<catalogue::StatsChart>(window(), "MSChart1");
        QVERIFY(click(controlNamed<QPushButton>(window(), "ChartCMD")));
        QCOMPARE(chart->chartType(), int(StatsChart::Bars2D));
        QVERIFY(click(controlNamed<QPushButton>(window(), "WhichCMD")));
        QCOMPARE(chart->chartType(), int(StatsChart::Bars3D));
        QCOMPARE(controlNamed<QPushButton>(window(), "WhichCMD")->text(),
                 QStringLiteral("2&D BAR"));
        QVERIFY(click(controlNamed<QPushButton>(window(), "WhichCMD")));
        QCOMPARE(chart->chartType(), int(StatsChart::Bars2D));
        QCOMPARE(controlNamed<QPushButton>(window(), "WhichCMD")->text(),
                 QStringLiteral("3&D BAR"));

        // The type stays across tab changes; the Stats tab hides the chart until the next count.
        QVERIFY(click(controlNamed<QPushButton>(window(), "WhichCMD")));
        clickTab(window(), QStringLiteral("Main View"));
        clickTab(window(), QStringLiteral("Stats"));
        QVERIFY(!chart->isVisible() &&
                !controlNamed<QPushButton>(window(), "WhichCMD")->isVisible());
        QCOMPARE(chart->chartType(), int(StatsChart::Bars3D));
        QCOMPARE(controlNamed<QPushButton>(window(), "WhichCMD")->text(),
                 QStringLiteral("2&D BAR"));
    }

    void saveChartAsPicture()
    {
        fixture_->catalogue().insert({entry(QStringLiteral("KLM"))});
        open();
        clickTab(window(), QStringLiteral("Stats"));
        auto *chart = controlNamed<catalogue::StatsChart>(window(), "MSChart1");
        QVERIFY(click(controlNamed<QPushButton>(window(), "ChartCMD")));
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("chart.png"));
        // The path is handed over only if the first filter offers PNG. Otherwise the answer is an
        // empty name, nothing is written to the path, and the size check below fails. value(0)
        // also copes with an empty filter list.
        ui::FileDialogs::setSaveResponder([path](const QStringList &filters) {
            return filters.value(0).contains(QStringLiteral("*.png")) ? path : QString();
        });
        MessageRecorder messages;
        QVERIFY(click(controlNamed<QPushButton>(window(), "SaveChartCMD")));
        QVERIFY(messages.texts().isEmpty());
        const QImage saved(path);
        // The picture is saved in device pixels: a chart of 400 x 300 on a screen with ratio 2
        // must give 800 x 600.
        QCOMPARE(saved.size(), chart->size() * chart->devicePixelRatioF());
    }

    void versionText_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("leading zeros") << texts({"3", "04", "0005"}) << "3.4.5";
        // The parts are read as decimal whatever their leading zeros. Read as octal, 010 would
        // become 8, and 08 and 09 would not be numbers at all.
        QTest::newRow("would be octal") << texts({"010", "08", "09"}) << "10.8.9";
        // Dropping leading zeros must still leave one digit, so 00 becomes 0 and not an empty
        // part.
        QTest::newRow("zeros") << texts({"0", "00", "0"}) << "0.0.0";
    }

    void versionText()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QString, shown);
        // versionText is static, so the text can be checked without creating a box.
        QCOMPARE(frmAbout::versionText(numbers[0], numbers[1], numbers[2]), shown);
    }

    void aboutBox()
    {
        open();
        clickTab(window(), QStringLiteral("About"));
        QList<frmAbout *> boxes = openAboutBoxes(window());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0]->windowTitle(), QStringLiteral("Skyfolio-Info Skyfolio"));
        QCOMPARE(boxes[0]->lblVersion->text(), QStringLiteral("Version " PROJECT_VERSION_TEXT));
        QCOMPARE(boxes[0]->lblTitle->text(), QStringLiteral("Skyfolio"));
        QVERIFY(!boxes[0]->Picture1->pixmap().isNull());
        // The box must not block the main window, as the steps below click its tabs while the box
        // is open.
        QVERIFY(!boxes[0]->isModal());

        // "About" again: the open box goes and a new one comes.
        QPointer<frmAbout> first = boxes[0];
        clickTab(window(), QStringLiteral("About"));
        // The QPointer turns null when the box is really deleted, not just hidden. QTRY_VERIFY
        // keeps the event loop running meanwhile, which a deferred deletion needs.
        QTRY_VERIFY(!first);
        boxes = openAboutBoxes(window());
        QCOMPARE(boxes.size(), 1);

        // Any other tab closes it.
        QPointer<frmAbout> second = boxes[0];
        clickTab(window(), QStringLiteral("Web"));
        QTRY_VERIFY(!second);
        QVERIFY(openAboutBoxes(window()).isEmpty());

        clickTab(window(), QStringLiteral("About"));
        // value(0) gives a null pointer when no box is open, so the check on the next line fails
        // cleanly where an index would run past the end.
        QPointer<frmAbout> third = openAboutBoxes(window()).value(0);
        QVERIFY(third);
        QVERIFY(click(third->cmdOK));
        QTRY_VERIFY(!third);
    }

    // The fixture is still alive while the test waits, so the box has to go because the window
    // closed and not because the fixture was destroyed.
    void aboutBoxGoesWithTheMainWindow()
    {
        open();
        clickTab(window(), QStringLiteral("About"));
        QPointer<frmAbout> box = openAboutBoxes(window()).value(0);
        QVERIFY(box);
        window().close();
        QTRY_VERIFY(!box);
    }

private:
    // Meant for use after open(); cleanup asks isOpen() before it comes here.
    Form1 &window() { return fixture_->window(); }

    void open() { QVERIFY(fixture_->open()); }

    // Created in init and released in cleanup, so no catalogue or window carries over from one
    // test to the next.
    std::unique_ptr<MainWindowFixture> fixture_;
};

// The widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(StatisticsTest)
#include "tst_statistics.moc"
