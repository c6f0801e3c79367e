// Search screen, query builder, sort orders and go-to, driven through their widgets.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/mainwindow/seenbeforeline.h"
#include "catalogue/schema/photorecord.h"
#include "catalogue/search/gotoform.h"
#include "catalogue/search/orderbyform.h"
#include "catalogue/search/queryform.h"
#include "catalogue/search/search.h"
#include "catalogue/search/sightingsform.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/store/globals.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/windowplaces.h"
#include "shared/programdirectory.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/uitesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using catalogue::Form1;

namespace {

// The tail of the default order. Expected sources are compared letter by letter, so its commas and
// missing blanks matter as much as the column order.
const QString Order =
    QStringLiteral("order by Airline,Country,Type,Registration,Construction,Location");

// picture: a file that exists, so the main window keeps the entry's mark.
QVariantMap entry(const QString &airline, const QString &country, const QString &type,
                  const QString &registration = {}, const QString &location = {},
                  const QString &picture = {})
{
    // Without a picture both columns are null rather than empty text.
    const QVariant pic = picture.isEmpty() ? QVariant() : QVariant(QStringLiteral("x"));
    const QVariant picLoc = picture.isEmpty() ? QVariant() : QVariant(picture);
    // SlideBox and DateM come from the length of the name, so they need no arguments yet vary
    // between entries. KLM has 3 characters and gets "3" and 03-01-1999; KLM Cityhopper has 14,
    // and 14 % 9 is 5, so it gets "14" and 05-01-1999.
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), country},
            {QStringLiteral("Type"), type},
            {QStringLiteral("Registration"), registration},
            {QStringLiteral("Location"), location},
            {QStringLiteral("Pic"), pic},
            {QStringLiteral("PicLoc"), picLoc},
            {QStringLiteral("SlideBox"), QString::number(airline.size())},
            {QStringLiteral("DateM"), QStringLiteral("0") + QString::number(airline.size() % 9) +
                                          QStringLiteral("-01-1999")}};
}

// The airlines of the entries every test starts with.
const QString Klm = QStringLiteral("KLM");
const QString Cityhopper = QStringLiteral("KLM Cityhopper");
const QString AirFrance = QStringLiteral("Air France");
const QString Oneill = QStringLiteral("O'Neill Air");
// Read as SQL this would be a condition that is true for all entries; as a value it must match
// this entry alone.
const QString Trick = QStringLiteral("x' or '1'='1");
// Read as SQL this would start a second statement. tableSize() is checked after the searches to
// show that the table is still whole.
const QString Drop = QStringLiteral("; drop table spotlog; --");

// Wraps the default order in the text before and after it. Searches end in "; " with a blank;
// orders_data() passes an empty tail.
QString withOrder(const char *head, const char *tail = "; ")
{
    return QString::fromUtf8(head) + Order + QString::fromUtf8(tail);
}

} // namespace

class SearchTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<MainWindowFixture>();
        const QString picture =
            shared::ProgramDirectory::resourceFilePath(QStringLiteral("no.jpg"));
        // Each of the seven orders puts these in another sequence.
        fixture_->catalogue().insert({
            entry(QStringLiteral("KLM"), QStringLiteral("Netherlands"),
                  QStringLiteral("Boeing 747-406"), QStringLiteral("D-ABYT"),
                  QStringLiteral("Schiphol"), picture),
            entry(QStringLiteral("KLM Cityhopper"), QStringLiteral("Netherlands"),
                  QStringLiteral("Fokker 70"), QStringLiteral("PH-KZA"),
                  QStringLiteral("Amsterdam")),
            entry(QStringLiteral("Air France"), QStringLiteral("France"),
                  QStringLiteral("Airbus A320"), QStringLiteral("PH-KZB"), QStringLiteral("Zurich"),
                  picture),
            entry(QStringLiteral("O'Neill Air"), QStringLiteral("Ireland"),
                  QStringLiteral("Shorts 360"), QStringLiteral("F-GZHA"), QStringLiteral("Dublin")),
            entry(QStringLiteral("x' or '1'='1"), QStringLiteral("Nowhere"), QStringLiteral("Hack"),
                  QStringLiteral("C-FTJO"), QStringLiteral("Toulouse")),
            entry(QStringLiteral("; drop table spotlog; --"), QStringLiteral("Nowhere"),
                  QStringLiteral("Hack"), QStringLiteral("EI-DVM"), QStringLiteral("Berlin")),
        });
        // The entries are inserted before the window opens, so it starts with all six loaded.
        QVERIFY(fixture_->open());
        window().show();
        // The flag belongs to the process, so a value left by an earlier case is cleared here.
        catalogue::globals().SearchFromMainWindow = false;
    }

    void cleanup()
    {
        // Other windows, such as the query builder, are top-level and may still be open; they
        // close before the main window they work on is discarded.
        QApplication::closeAllWindows();
        fixture_->discard();
        fixture_.reset();
    }

    void searches_data()
    {
        // field is the number of the radio button Option1(n), and wildcards the state of Check1.
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("wildcards");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("airlines");
        // Lower-case klm finds both KLM entries: like ignores letter case here, and the ticked box
        // puts a * on either side of the text.
        QTest::newRow("Airline with wildcards")
            << 0 << true << "klm" << withOrder("select * from spotlog where Airline  like '*klm*' ")
            << QStringList{QStringLiteral("KLM"), QStringLiteral("KLM Cityhopper")};
        QTest::newRow("Airline exact")
            << 0 << false << "KLM" << withOrder("select * from spotlog where Airline  like 'KLM' ")
            << QStringList{QStringLiteral("KLM")};
        // The Airline texts have a blank after the closing quote; the other fields run straight
        // into "order by".
        QTest::newRow("Country without wildcards")
            << 1 << false << "France"
            << withOrder("select * from spotlog where Country  like 'France'")
            << QStringList{QStringLiteral("Air France")};
        // "#" stands for one digit and "*" for the rest, so 7#7* covers the 747-406 of KLM's
        // entry. Wildcards typed by the user work with the box unticked.
        QTest::newRow("Type with own pattern")
            << 2 << false << "Boeing 7#7*"
            << withOrder("select * from spotlog where Type  like 'Boeing 7#7*'")
            << QStringList{QStringLiteral("KLM")};
        // No entry has remarks, so the search succeeds with an empty list.
        QTest::newRow("Remarks") << 8 << true << "nothing"
                                 << withOrder("select * from spotlog where Info  like '*nothing*'")
                                 << QStringList{};
        // 3 is the length of "KLM", which entry() stores as the slide box.
        QTest::newRow("Slide box")
            << 9 << false << "3" << withOrder("select * from spotlog where SlideBox  like '3'")
            << QStringList{QStringLiteral("KLM")};
        // The quote is doubled in the source, which keeps O'Neill one value.
        QTest::newRow("pasted quote")
            << 0 << true << "O'Neill"
            << withOrder("select * from spotlog where Airline  like '*O''Neill*' ")
            << QStringList{QStringLiteral("O'Neill Air")};
        // With its quotes doubled the whole text stays one value and finds the single airline of
        // that name, not all six.
        QTest::newRow("always-true trick")
            << 0 << false << "x' or '1'='1"
            << withOrder("select * from spotlog where Airline  like 'x'' or ''1''=''1' ")
            << QStringList{QStringLiteral("x' or '1'='1")};
        QTest::newRow("second statement")
            << 0 << false << "; drop table spotlog; --"
            << withOrder("select * from spotlog where Airline  like '; drop table spotlog; --' ")
            << QStringList{QStringLiteral("; drop table spotlog; --")};
        // Letter case, blanks and hyphens do not count; wildcards are not added.
        QTest::newRow("Registration any spelling")
            << 10 << true << "ph kza"
            << withOrder("select * from spotlog where Registration  = (any spelling) 'ph kza'",
                         "; ")
            << QStringList{QStringLiteral("KLM Cityhopper")};
        // PHKZ-B and the stored PH-KZB both come down to PHKZB once hyphens are left out.
        QTest::newRow("Registration any spelling, hyphen moved")
            << 10 << false << "PHKZ-B"
            << withOrder("select * from spotlog where Registration  = (any spelling) 'PHKZ-B'")
            << QStringList{QStringLiteral("Air France")};
    }

    void searches()
    {
        QFETCH(int, field);
        QFETCH(bool, wildcards);
        QFETCH(QString, text);
        QFETCH(QString, source);
        QFETCH(QStringList, airlines);
        catalogue::Search *search = openSearch();
        controlNamed<QLineEdit>(*search, "Text1")
            ->setText(text); // pasted: the key guard never sees it
        controlNamed<QCheckBox>(*search, "Check1")->setChecked(wildcards);
        // qPrintable() points into a temporary that lives until the end of the full expression, so
        // the name stays valid for the lookup.
        QVERIFY(
            click(controlNamed<QRadioButton>(*search, qPrintable(ui::indexed("Option1", field)))));
        QVERIFY(click(*search, "Command1"));
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text, source);
        QCOMPARE(shownAirlines(), airlines);
        QCOMPARE(window().windowTitle(),
                 QStringLiteral("Skyfolio - Total Records ") + QString::number(airlines.size()));
        // Delete stays enabled even when nothing was found, as in the Remarks row.
        QVERIFY(controlNamed<QAction>(window(), "Delete")->isEnabled());
        // The search window is deleted from the event loop, so it may outlive the click for a
        // moment.
        QTRY_VERIFY(!window().findChild<catalogue::Search *>());
        // Counted over a connection of its own, this shows that no searched text changed the
        // table.
        QCOMPARE(tableSize(), 6);
    }

    // The window opens on the search string; the arrow keys choose a field, also when none is
    // chosen yet; Enter searches.
    void searchByKeyboardAlone()
    {
        catalogue::Search *search = openSearch();
        // focusWidget() of the window tells where the focus will go once it is active, so it can
        // be asked before activation.
        QCOMPARE(search->focusWidget(), controlNamed<QLineEdit>(*search, "Text1"));
        // As the window manager does with a window just shown (the test platform does not).
        QApplication::setActiveWindow(search);
        QVERIFY(QTest::qWaitForWindowActive(search));
        QCOMPARE(QApplication::focusWidget(), controlNamed<QLineEdit>(*search, "Text1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("nether"));
        // Null while the focus is on any other kind of widget, which tells the Tab loop to go on.
        const auto focusedOption = [] {
            return qobject_cast<QRadioButton *>(QApplication::focusWidget());
        };
        // Three tabs at most: the fields must be near the text box in the tab order.
        for (int i = 0; i < 3 && !focusedOption(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focusedOption());
        // Tabbing onto the group must not choose a field by itself.
        QVERIFY(!focusedOption()->isChecked());
        // Ten steps lead from Option1(10) to Option1(0), so they suffice from a lower start as
        // well; wrapping round would end on another name.
        for (int i = 0; i < 10; ++i) // up to the first field, and no further
            QTest::keyClick(focusedOption(), Qt::Key_Up);
        QCOMPARE(focusedOption()->objectName(), QStringLiteral("Option1(0)"));
        QVERIFY(focusedOption()->isChecked());
        QTest::keyClick(focusedOption(), Qt::Key_Down);
        QCOMPARE(focusedOption()->objectName(), QStringLiteral("Option1(1)")); // Country
        QVERIFY(focusedOption()->isChecked());
        // The wildcard box was left alone; "nether" finds Netherlands because the window starts
        // with it ticked.
        QTest::keyClick(focusedOption(), Qt::Key_Return);
        QCOMPARE(shownAirlines(),
                 (QStringList{QStringLiteral("KLM"), QStringLiteral("KLM Cityhopper")}));
    }

    // The grid's columns fit the entries a search brings, not only those shown at the start.
    void columnsFitASearchResult()
    {
        // Longer than the six names the grid was first fitted to, so the old width would cut it
        // off.
        const QString airline = QStringLiteral("British Airways World Cargo Services");
        fixture_->catalogue().insert(
            {entry(airline, QStringLiteral("United Kingdom"), QStringLiteral("Boeing 747-87UF"),
                   QStringLiteral("G-GSSD"), QStringLiteral("Stansted"))});
        search(QStringLiteral("British"), 0);
        QCOMPARE(gridAirlines(), QStringList{airline});
        const auto *grid = controlNamed<QTableView>(window(), "DBGrid1");
        // At least the text's width in the grid's own font; cell margins may make it larger.
        QVERIFY(grid->columnWidth(gridColumn(QStringLiteral("Airline"))) >=
                grid->fontMetrics().horizontalAdvance(airline));
    }

    void countersFollowASearch()
    {
        catalogue::Search *search = openSearch();
        controlNamed<QLineEdit>(*search, "Text1")->setText(QStringLiteral("KLM"));
        QVERIFY(click(controlNamed<QRadioButton>(*search, qPrintable(ui::indexed("Option1", 0)))));
        QVERIFY(click(*search, "Command1"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 2"));
        auto *grid = controlNamed<QTableView>(window(), "DBGrid1");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 2 of 2"));
        clickTab(window(), QStringLiteral("Detail View")); // the same two entries, from the first
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 2"));
        QVERIFY(click(window(), "Command1"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 2 of 2"));
    }

    void validationMessages()
    {
        // Two clicks, two messages: the empty text is reported first, and the missing field once
        // there is a text.
        catalogue::Search *search = openSearch();
        MessageRecorder recorder;
        QVERIFY(click(*search, "Command1"));
        controlNamed<QLineEdit>(*search, "Text1")->setText(QStringLiteral("KLM"));
        QVERIFY(click(*search, "Command1"));
        QCOMPARE(recorder.texts(),
                 (QStringList{
                     QStringLiteral("Search box cannot be empty, please fill in a search string"),
                     QStringLiteral("No search field selected")}));
        for (const ui::Message &message : recorder.messages()) {
            QCOMPARE(message.title, QStringLiteral("Search"));
            QCOMPARE(message.icon, ui::MessageIcon::Information);
        }
        // A refused search leaves the window open with its text unchanged, to be corrected.
        QVERIFY(search->isVisible());
        QCOMPARE(controlNamed<QLineEdit>(*search, "Text1")->text(),
                 QStringLiteral("KLM")); // not wrapped until it searches
    }

    void linkedPicturesMode()
    {
        catalogue::Search *search = openSearch();
        // Option1(6) searches for linked pictures and needs no text, so the box is locked and
        // shows a note instead.
        QVERIFY(click(controlNamed<QRadioButton>(*search, qPrintable(ui::indexed("Option1", 6)))));
        QVERIFY(!controlNamed<QLineEdit>(*search, "Text1")->isEnabled());
        QCOMPARE(controlNamed<QLineEdit>(*search, "Text1")->text(),
                 QStringLiteral("Not needed for this search criteria"));
        // Another field must unlock the box and clear the note, or the note would be searched for
        // as text.
        QVERIFY(click(controlNamed<QRadioButton>(*search, qPrintable(ui::indexed("Option1", 1)))));
        QVERIFY(controlNamed<QLineEdit>(*search, "Text1")->isEnabled());
        QCOMPARE(controlNamed<QLineEdit>(*search, "Text1")->text(), QString());
        QVERIFY(click(controlNamed<QRadioButton>(*search, qPrintable(ui::indexed("Option1", 6)))));
        QVERIFY(click(*search, "Command1"));
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 catalogue::CatalogueQuery::linkedPictures().text());
        QCOMPARE(shownAirlines(),
                 (QStringList{QStringLiteral("Air France"), QStringLiteral("KLM")}));
    }

    void cancelFromTheMainWindowReloadsEverything()
    {
        // Opened by SearchC, a cancelled search reloads the whole catalogue; opened from the query
        // builder it just closes, as the next case shows.
        clickTab(window(), QStringLiteral("Detail View"));
        QVERIFY(click(window(), "SearchC"));
        auto *search = window().findChild<catalogue::Search *>();
        controlNamed<QLineEdit>(*search, "Text1")->setText(QStringLiteral("France"));
        QVERIFY(click(controlNamed<QRadioButton>(*search, qPrintable(ui::indexed("Option1", 1)))));
        // Narrowed to one entry first, so that the six after the cancel can come from nothing but
        // a reload.
        QVERIFY(click(*search, "Command1"));
        QCOMPARE(shownAirlines().size(), 1);
        QVERIFY(click(window(), "SearchC"));
        QVERIFY(click(*window().findChild<catalogue::Search *>(), "Command2"));
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")
                     ->tabText(controlNamed<QTabBar>(window(), "TabStrip1")->currentIndex()),
                 QStringLiteral("Refresh Database"));
        QCOMPARE(shownAirlines().size(), 6);
        QCOMPARE(catalogue::globals().SearchFromMainWindow, false);
    }

    void cancelFromTheQueryBuilderJustCloses()
    {
        catalogue::Search *search = openSearch();
        QVERIFY(click(*search, "Command3"));
        auto *builder = findTopLevel<catalogue::QueryForm>();
        QVERIFY(builder);
        QVERIFY(click(*builder, "Command2")); // back to a fresh basic search
        // findTopLevel() skips hidden windows, so a search window closed earlier but not yet
        // deleted is not taken for the fresh one.
        catalogue::Search *fresh = findTopLevel<catalogue::Search>();
        QVERIFY(fresh && fresh->isVisible());
        QVERIFY(controlNamed<QCheckBox>(*fresh, "Check1")->isChecked());
        // Compared before and after: a reload would have moved to the tab "Refresh Database".
        const int tabBefore = controlNamed<QTabBar>(window(), "TabStrip1")->currentIndex();
        QVERIFY(click(*fresh, "Command2"));
        QCOMPARE(controlNamed<QTabBar>(window(), "TabStrip1")->currentIndex(), tabBefore);
    }

    void sourceTheStoreCannotRunKeepsAUsableSource()
    {
        // A working search comes first, so that there is a source to fall back on.
        search(QStringLiteral("France"), 1);
        const QString before =
            controlNamed<db::DataControl>(window(), "Data1")->recordSource().text;
        MessageRecorder recorder;
        // Run on the session directly, because the search window picks its field by radio buttons
        // and cannot name a wrong column.
        QVERIFY(!window().session().run(
            catalogue::CatalogueQuery::search(QStringLiteral("Nope"), QStringLiteral("x"))));
        QCOMPARE(recorder.messages().size(), 1);
        QVERIFY(recorder.texts().first().startsWith(
            QStringLiteral("The catalogue could not be searched")));
        // Neither the text of the source nor the rows may change when the run fails.
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text, before);
        QCOMPARE(shownAirlines(), QStringList{QStringLiteral("Air France")});
    }

    void queryTexts_data()
    {
        QTest::addColumn<QStringList>("rows"); // field|operator|value, first row first
        QTest::addColumn<QStringList>("joins");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("airlines");
        // The lower-case operator like wraps the value in * by itself, so part of a name is
        // enough.
        QTest::newRow("one row, like")
            << QStringList{QStringLiteral("Airline|like|KLM")} << QStringList{}
            << withOrder("select * from spotlog where Airline  like '*KLM*'")
            << QStringList{QStringLiteral("KLM"), QStringLiteral("KLM Cityhopper")};
        // "=" adds no wildcards and still ignores letter case: klm finds KLM but not KLM
        // Cityhopper.
        QTest::newRow("one row, equals")
            << QStringList{QStringLiteral("Airline|=|klm")} << QStringList{}
            << withOrder("select * from spotlog where Airline  = 'klm'")
            << QStringList{QStringLiteral("KLM")};
        // The operator is passed on as typed, and in capitals it adds no *, so the value must
        // match the whole name.
        QTest::newRow("LIKE adds no wildcards")
            << QStringList{QStringLiteral("airline|LIKE|KLM")} << QStringList{}
            << withOrder("select * from spotlog where airline  LIKE 'KLM'")
            << QStringList{QStringLiteral("KLM")};
        // With more than one row there is no "order by", and the joining word follows the first
        // value without a blank.
        QTest::newRow("two rows")
            << QStringList{QStringLiteral("Airline|=|KLM"), QStringLiteral("Country|like|Neth")}
            << QStringList{QStringLiteral("And")}
            << QStringLiteral(
                   "select * from spotlog where Airline  = 'KLM'And Country like '*Neth*'")
            << QStringList{QStringLiteral("KLM")};
        // And binds more tightly than or: KLM with country x finds nothing, and the Type row then
        // adds the Airbus A320 of Air France.
        QTest::newRow("three rows")
            << QStringList{QStringLiteral("Airline|=|KLM"), QStringLiteral("Country|=|x"),
                           QStringLiteral("Type|like|A3")}
            << QStringList{QStringLiteral("And"), QStringLiteral("or")}
            << QStringLiteral("select * from spotlog where Airline  = 'KLM'And Country = 'x' or "
                              "Type like '*A3*'")
            << QStringList{QStringLiteral("Air France")};
        // The second value begins with a quote, which becomes three in the source: the opening one
        // and the doubled one. Just the airline named in the first row matches.
        QTest::newRow("values stay values")
            << QStringList{QStringLiteral("Airline|=|x' or '1'='1"),
                           QStringLiteral("Country|=|'; drop table spotlog; --")}
            << QStringList{QStringLiteral("Or")}
            << QStringLiteral("select * from spotlog where Airline  = 'x'' or ''1''=''1'Or Country "
                              "= '''; drop table spotlog; --'")
            << QStringList{QStringLiteral("x' or '1'='1")};
    }

    void queryTexts()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, joins);
        QFETCH(QString, source);
        QFETCH(QStringList, airlines);
        catalogue::QueryForm *builder = openQueryBuilder();
        // Row 2 has to be opened before row 3: Check2 without Check1 is undone at once, as
        // expandBoxes() shows.
        if (rows.size() > 1)
            QVERIFY(click(*builder, "Check1"));
        if (rows.size() > 2)
            QVERIFY(click(*builder, "Check2"));
        QComboBox *const fields[] = {controlNamed<QComboBox>(*builder, "Combo1"),
                                     controlNamed<QComboBox>(*builder, "Combo2"),
                                     controlNamed<QComboBox>(*builder, "Combo3")};
        QComboBox *const ops[] = {controlNamed<QComboBox>(*builder, "Combo1is"),
                                  controlNamed<QComboBox>(*builder, "Combo2is"),
                                  controlNamed<QComboBox>(*builder, "Combo3is")};
        QLineEdit *const values[] = {controlNamed<QLineEdit>(*builder, "Text1"),
                                     controlNamed<QLineEdit>(*builder, "Text2"),
                                     controlNamed<QLineEdit>(*builder, "Text3")};
        for (int r = 0; r < rows.size(); ++r) {
            // "|" parts field, operator and value, so no value in the table may contain it.
            const QStringList parts = rows[r].split(QLatin1Char('|'));
            fields[r]->setEditText(parts[0]);
            ops[r]->setEditText(parts[1]);
            values[r]->setText(parts[2]);
        }
        QComboBox *const joinBoxes[] = {controlNamed<QComboBox>(*builder, "Combo4"),
                                        controlNamed<QComboBox>(*builder, "Combo5")};
        // joins[j] stands between rows j and j + 1, so there is one word fewer than rows.
        for (int j = 0; j < joins.size(); ++j)
            joinBoxes[j]->setEditText(joins[j]);
        MessageRecorder recorder;
        QVERIFY(click(*builder, "Command1"));
        QCOMPARE(recorder.texts(), QStringList());
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text, source);
        QCOMPARE(shownAirlines(), airlines);
        QCOMPARE(window().windowTitle(),
                 QStringLiteral("Skyfolio - Total Records ") + QString::number(airlines.size()));
        // Unlike the search window, the builder stays open for the next query.
        QVERIFY(builder->isVisible());
        QCOMPARE(tableSize(), 6);
    }

    void queryRefusals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Row 3 is not opened here, yet its empty field box is refused: the check covers the boxes
        // of a closed row too.
        QTest::newRow("empty field box of an unused row")
            << "Combo3"
            << ""
            << "One of the FIELDS or OPERATOR is EMPTY";
        QTest::newRow("unknown field")
            << "Combo1"
            << "Nope"
            << "\"Nope\" is not a field of the catalogue; choose one from the list.";
        // The typed text is compared as a whole with the column names, so beginning with a real
        // one does not help.
        QTest::newRow("field with SQL") << "Combo1"
                                        << "Airline = Airline or Airline"
                                        << "\"Airline = Airline or Airline\" is not a field of the "
                                           "catalogue; choose one from the list.";
        QTest::newRow("other operator") << "Combo1is"
                                        << "<>"
                                        << "\"<>\" is not an operator; use = or like.";
        QTest::newRow("operator with SQL") << "Combo1is"
                                           << "= 'a' or ''="
                                           << "\"= 'a' or ''=\" is not an operator; use = or like.";
    }

    void queryRefusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        catalogue::QueryForm *builder = openQueryBuilder();
        builder->findChild<QComboBox *>(box)->setEditText(typed);
        // A value is filled in, so the box under test is the one thing to refuse.
        controlNamed<QLineEdit>(*builder, "Text1")->setText(QStringLiteral("KLM"));
        const QString before =
            controlNamed<db::DataControl>(window(), "Data1")->recordSource().text;
        // A text the program would not write itself: if it is still there after the click, the
        // counters were not touched.
        controlNamed<QLabel>(window(), "Labelout")->setText(QStringLiteral("as before"));
        MessageRecorder recorder;
        QVERIFY(click(*builder, "Command1"));
        QCOMPARE(recorder.texts(), QStringList{message});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Qeury Builder"));
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text, before);
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(), QStringLiteral("as before"));
    }

    void joiningWordIsChecked()
    {
        catalogue::QueryForm *builder = openQueryBuilder();
        QVERIFY(click(*builder, "Check1"));
        controlNamed<QComboBox>(*builder, "Combo4")->setEditText(QStringLiteral("xor"));
        // Both values are filled, which leaves the joining word as the one thing wrong.
        controlNamed<QLineEdit>(*builder, "Text1")->setText(QStringLiteral("a"));
        controlNamed<QLineEdit>(*builder, "Text2")->setText(QStringLiteral("b"));
        MessageRecorder recorder;
        QVERIFY(click(*builder, "Command1"));
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("\"xor\" cannot join two queries; use And or Or.")});
    }

    void emptyCriteriaStillRewriteTheCounters()
    {
        catalogue::QueryForm *builder = openQueryBuilder();
        QVERIFY(click(*builder, "Check1"));
        // Row 2 is open but its value stays empty.
        controlNamed<QLineEdit>(*builder, "Text1")->setText(QStringLiteral("KLM"));
        controlNamed<QLabel>(window(), "Labelout")->setText(QStringLiteral("as before"));
        {
            // The block ends this recorder before the next is made, so the messages of the two
            // clicks stay apart.
            MessageRecorder recorder;
            QVERIFY(click(*builder, "Command1"));
            QCOMPARE(recorder.texts(),
                     QStringList{QStringLiteral("One of the Search Criteria is EMPTY")});
        }
        QCOMPARE(controlNamed<QLineEdit>(*builder, "Text4")->text(),
                 QStringLiteral("KLM")); // the rows were prepared all the same
        // Here, unlike after the refusals of queryRefusals(), the marker is overwritten.
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 6"));
        // With row 2 closed again, the single empty value has a message of its own.
        QVERIFY(click(*builder, "Check1"));
        controlNamed<QLineEdit>(*builder, "Text1")->clear();
        MessageRecorder recorder;
        QVERIFY(click(*builder, "Command1"));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Search Criteria cannot be EMPTY")});
    }

    void expandBoxes()
    {
        catalogue::QueryForm *builder = openQueryBuilder();
        QVERIFY(click(*builder, "Check2")); // row 3 alone is undone at once
        QVERIFY(!controlNamed<QCheckBox>(*builder, "Check2")->isChecked());
        QVERIFY(!controlNamed<QGroupBox>(*builder, "Frame2")->isEnabled());
        // Opened in the right order, both rows stay open.
        QVERIFY(click(*builder, "Check1"));
        QVERIFY(click(*builder, "Check2"));
        QVERIFY(controlNamed<QGroupBox>(*builder, "Frame1")->isEnabled() &&
                controlNamed<QGroupBox>(*builder, "Frame2")->isEnabled());
        QVERIFY(controlNamed<QLabel>(*builder, "Labelb")->isVisible() &&
                controlNamed<QLabel>(*builder, "Labelc")->isVisible());
        QVERIFY(click(*builder, "Check1")); // unticking row 2 takes row 3 with it
        QVERIFY(!controlNamed<QCheckBox>(*builder, "Check2")->isChecked());
        QVERIFY(!controlNamed<QGroupBox>(*builder, "Frame1")->isEnabled() &&
                !controlNamed<QGroupBox>(*builder, "Frame2")->isEnabled());
        QVERIFY(!controlNamed<QLabel>(*builder, "Labelb")->isVisible() &&
                !controlNamed<QLabel>(*builder, "Labelc")->isVisible());
    }

    void orders_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("airlines"); // of the entries shown, first to last
        QTest::newRow("Airline") << "Airline (default)" << withOrder("select * from spotlog ", "")
                                 << QStringList{Drop, AirFrance, Klm, Cityhopper, Oneill, Trick};
        // Equal countries fall back to the airline: KLM before KLM Cityhopper for the Netherlands,
        // Drop before Trick for Nowhere.
        QTest::newRow("Country") << "Country"
                                 << "select * from spotlog order by "
                                    "Country,Airline,Type,Registration,Construction,Location"
                                 << QStringList{AirFrance, Oneill, Klm, Cityhopper, Drop, Trick};
        QTest::newRow("Type") << "Type"
                              << "select * from spotlog order by "
                                 "Type,Airline,Country,Registration,Construction,Location"
                              << QStringList{AirFrance, Klm, Cityhopper, Drop, Trick, Oneill};
        QTest::newRow("Registration")
            << "Registration"
            << "select * from spotlog order by "
               "Registration,Airline,Country,Type,Construction,Location"
            << QStringList{Trick, Klm, Drop, Oneill, Cityhopper, AirFrance};
        QTest::newRow("Location") << "Location Taken"
                                  << "select * from spotlog order by "
                                     "Location,Airline,Country,Type,Registration,Construction"
                                  << QStringList{Cityhopper, Drop, Oneill, Klm, Trick, AirFrance};
        // KLM and Trick, with 3 and 12 characters, both get 03-01-1999, so the airline decides
        // between them.
        QTest::newRow("Date") << "Date Taken"
                              << "select * from spotlog order by "
                                 "DateM,Airline,Country,Type,Registration,Construction,Location"
                              << QStringList{AirFrance, Oneill, Klm, Trick, Cityhopper, Drop};
        // Slide boxes sort as text: "10", "11", "12", "14", "24" and then "3", which puts KLM
        // last.
        QTest::newRow("Slide box typed")
            << "Slide Box Number"
            << "select * from spotlog order by "
               "SlideBox,Airline,Country,Type,Registration,Construction,Location"
            << QStringList{AirFrance, Oneill, Trick, Cityhopper, Drop, Klm};
        // The caption has to match in letter case. Otherwise the search for France made by
        // orders() stays, hence the single airline.
        QTest::newRow("lower case orders nothing") << "slide box number"
                                                   << "" << QStringList{AirFrance};
        QTest::newRow("empty orders nothing") << ""
                                              << "" << QStringList{AirFrance};
    }

    void orders()
    {
        QFETCH(QString, choice);
        QFETCH(QString, source);
        QFETCH(QStringList, airlines);
        // Starts from a search of one entry. A real order replaces it and shows all six; a choice
        // that orders nothing keeps it.
        search(QStringLiteral("France"), 1);
        const db::Select before = controlNamed<db::DataControl>(window(), "Data1")->recordSource();
        // click() works without the button being in view, and isHidden() asks about the frame's
        // own state rather than that of the tab around it.
        control<QPushButton>(window(), QStringLiteral("Command14"))->click();
        QVERIFY(!control<QGroupBox>(window(), QStringLiteral("OrderFrame"))->isHidden());
        control<QComboBox>(window(), QStringLiteral("ComboOrder"))->setEditText(choice);
        control<QPushButton>(window(), QStringLiteral("Command15"))->click();
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 source.isEmpty() ? before.text : source);
        QCOMPARE(shownAirlines(), airlines);
        QCOMPARE(gridAirlines(), airlines);
        if (!source.isEmpty()) {
            QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 6"));
            QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                     QStringLiteral("Record 1 of 6"));
        }

        // The same through the window of the pop-up menu, which closes either way.
        controlNamed<db::DataControl>(window(), "Data1")->setRecordSource(before);
        // With the France search run again, the second way starts where the first did.
        controlNamed<db::DataControl>(window(), "Data1")->refresh();
        controlNamed<QAction>(window(), "OrderBy")->trigger();
        auto *form = window().findChild<catalogue::OrderByForm *>();
        QCOMPARE(form->windowTitle(), QStringLiteral("Skyfolio-Order BY"));
        // Six captions are offered while orders_data() knows seven, so at least one order can be
        // reached by typing alone.
        QCOMPARE(controlNamed<QComboBox>(*form, "ComboOrder")->count(), 6);
        controlNamed<QComboBox>(*form, "ComboOrder")->setEditText(choice);
        QVERIFY(click(*form, "Command15"));
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 source.isEmpty() ? before.text : source);
        QCOMPARE(gridAirlines(), airlines);
        QTRY_VERIFY(!window().findChild<catalogue::OrderByForm *>());
    }

    // Day-first dates order as dates, whatever their separator, and texts that are no date
    // come after them; the order keeps its caption and its text.
    void dateTakenOrdersByDate()
    {
        // The dates are written over a second connection while the main window is open, and it is
        // closed before the order is chosen.
        const auto other = fixture_->catalogue().open();
        for (const auto &[airline, date] : {std::pair{Klm, "12-05-2019"},
                                            {Cityhopper, "3/1/2020"},
                                            {AirFrance, "01-12-1999"},
                                            {Oneill, "summer 1998"},
                                            {Trick, ""},
                                            {Drop, "2019-05-11"}})
            other->execute(QStringLiteral("UPDATE spotlog SET DateM = ? WHERE Airline = ?"),
                           {QString::fromUtf8(date), airline});
        other->close();
        controlNamed<QAction>(window(), "OrderBy")->trigger();
        auto *form = window().findChild<catalogue::OrderByForm *>();
        QVERIFY(form);
        controlNamed<QComboBox>(*form, "ComboOrder")->setEditText(QStringLiteral("Date Taken"));
        QVERIFY(click(*form, "Command15"));
        QCOMPARE(controlNamed<db::DataControl>(window(), "Data1")->recordSource().text,
                 QStringLiteral("select * from spotlog order by "
                                "DateM,Airline,Country,Type,Registration,Construction,Location"));
        // By date: 1 December 1999, 11 May 2019, 12 May 2019, 3 January 2020. Then come the texts
        // without a date, the empty one before "summer 1998".
        QCOMPARE(gridAirlines(), (QStringList{AirFrance, Drop, Klm, Cityhopper, Trick, Oneill}));
    }

    // A heading orders by its column, through the order led by it where there is one, else
    // by the column and then the default order; a second click turns the order round; a
    // search stays a search.
    void headingsOrderTheGrid()
    {
        // The same order as in orders_data(): C-FTJO, D-ABYT, EI-DVM, F-GZHA, PH-KZA, PH-KZB.
        const QStringList byRegistration = {Trick, Klm, Drop, Oneill, Cityhopper, AirFrance};
        QHeaderView *header = controlNamed<QTableView>(window(), "DBGrid1")->horizontalHeader();

        clickHeading(QStringLiteral("Registration"));
        QCOMPARE(gridAirlines(), byRegistration);
        QCOMPARE(header->sortIndicatorSection(), gridColumn(QStringLiteral("Registration")));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        clickHeading(QStringLiteral("Registration"));
        // No two registrations are equal, so the descending list is the exact mirror of the
        // ascending one.
        QStringList reversed = byRegistration;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(gridAirlines(), reversed);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 6"));

        // No order is led by the picture's path: empty paths first, then by airline.
        clickHeading(QStringLiteral("PicLoc"));
        // Four entries have no path and two share the same picture file; within both groups the
        // airline decides, so Air France comes before KLM.
        QCOMPARE(gridAirlines(), (QStringList{Drop, Cityhopper, Oneill, Trick, AirFrance, Klm}));

        search(QStringLiteral("Netherlands"), 1);
        clickHeading(QStringLiteral("Registration"));
        QCOMPARE(gridAirlines(), (QStringList{Klm, Cityhopper}));
        clickHeading(QStringLiteral("Registration"));
        QCOMPARE(gridAirlines(), (QStringList{Cityhopper, Klm}));
    }

    // The keyboard reaches every order a heading gives: the Menu key opens the pop-up menu on
    // the current cell, which stays current; "Order by this column" orders as a click on its
    // heading, "Reverse the order" turns the order in force round.
    void keyboardReachesTheHeadingOrders()
    {
        const QStringList byRegistration = {Trick, Klm, Drop, Oneill, Cityhopper, AirFrance};
        auto *grid = controlNamed<QTableView>(window(), "DBGrid1");
        auto *popup = grid->findChild<QMenu *>(QStringLiteral("Popup"));
        QVERIFY(popup);
        // The window system turns the Menu key into a request for the pop-up menu from the
        // keyboard, at a place of its own choosing (the offscreen one has no keyboard of its
        // own, so the test makes the request).
        const auto pressMenuKey = [&] {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                      grid->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(grid, &request);
        };
        const auto chooseFromMenu = [&](char key) {
            pressMenuKey();
            QTRY_VERIFY(popup->isVisible());
            QTest::keyClick(popup, key);
            QTRY_VERIFY(!popup->isVisible());
        };
        grid->window()->show();
        QVERIFY(QTest::qWaitForWindowActive(grid->window()));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(2, gridColumn(QStringLiteral("Registration"))));
        const QString third = gridAirlines().at(2);

        pressMenuKey();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(grid->currentIndex().row(), 2);
        QCOMPARE(gridAirlines().at(grid->currentIndex().row()), third);
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());

        chooseFromMenu('t');
        QCOMPARE(gridAirlines(), byRegistration);
        chooseFromMenu('v');
        QStringList reversed = byRegistration;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(gridAirlines(), reversed);
        chooseFromMenu('v');
        QCOMPARE(gridAirlines(), byRegistration);
    }

    // A width the user gives a column is kept in the settings file and stands when the grid
    // fits its columns to other entries; widths the grid fits itself are not kept.
    void columnWidthsAreKept()
    {
        QTemporaryDir settings;
        const QString file = settings.filePath(QStringLiteral("places.ini"));
        ui::WindowPlaces::useFile(file);
        // The settings file is chosen for the whole process. The guard gives it back also when a
        // check fails and returns, and it runs before the temporary directory is removed, being
        // declared later.
        const auto forget = qScopeGuard([] { ui::WindowPlaces::useFile({}); });
        QHeaderView *header = controlNamed<QTableView>(window(), "DBGrid1")->horizontalHeader();
        const int registration = gridColumn(QStringLiteral("Registration"));
        search(QStringLiteral("Netherlands"), 1);
        // The search has just fitted the columns, and nothing of that may be stored.
        QVERIFY(!QSettings(file, QSettings::IniFormat)
                     .contains(QStringLiteral("ColumnWidths-Catalogue/Airline")));
        header->resizeSection(registration, 237); // as a drag of the section's edge does
        search(QStringLiteral("France"), 1);
        QCOMPARE(header->sectionSize(registration), 237);
        QCOMPARE(QSettings(file, QSettings::IniFormat)
                     .value(QStringLiteral("ColumnWidths-Catalogue/Registration"))
                     .toInt(),
                 237);
    }

    // While an entry is new or edited, leaving the registration box says whether and how often
    // it is in the catalogue (however it is spelt, the entry itself not counted); with several
    // entries the line lists them, what was typed staying unstored until they are shown as a
    // search.
    void seenBeforeWhileTyping()
    {
        const auto other = fixture_->catalogue().open();
        // The same aircraft as PH-KZA, spelt without a hyphen and with a later date.
        other->execute(QStringLiteral("INSERT INTO spotlog (Airline, Registration, Location, "
                                      "DateM) VALUES ('KLM', 'PHKZA', 'Schiphol', '2-3-2004')"));
        other->close();
        clickTab(window(), QStringLiteral("Edit Detail View"));
        auto *line = controlNamed<catalogue::SeenBeforeLine>(window(), "SeenBefore");
        QLineEdit *registration = detailBox(window(), 3);
        registration->setFocus();
        QTest::keyClick(registration, Qt::Key_Tab); // the first entry, D-ABYT, is itself only
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("Not seen before"));

        // Command5 starts a new entry, and the line of the former one disappears.
        QVERIFY(click(window(), "Command5"));
        QVERIFY(!line->isVisible());
        registration->setFocus();
        // Finds the stored PH-KZA and PHKZA, hence 2 times; the newer date, 2-3-2004, is the one
        // named, not 05-01-1999.
        QTest::keyClicks(registration, QStringLiteral("ph kza"));
        QTest::keyClick(registration, Qt::Key_Tab);
        QVERIFY(line->isVisible());
        QVERIFY2(line->text().contains(
                     QStringLiteral("Seen 2 times \u2014 last 2-3-2004, Schiphol, KLM")),
                 qPrintable(line->text()));

        // Back from the next box to the link, and Enter follows it; so does a click.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), line);
        QTest::keyClick(line, Qt::Key_Return);
        auto *list = window().findChild<catalogue::SightingsForm *>();
        QVERIFY(list && list->isVisible());
        list->close();
        // Waits for the first list to be deleted, so that the next findChild() cannot return it.
        QTRY_VERIFY(!window().findChild<catalogue::SightingsForm *>());
        // Near the left edge, where the text of the link begins, as the line may be wider than its
        // text.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
        list = window().findChild<catalogue::SightingsForm *>();
        QVERIFY(list && list->isVisible());
        QCOMPARE(controlNamed<QTableWidget>(*list, "List1")->rowCount(), 2);
        // Row 1 is the second row: the list runs from the newest sighting to the oldest.
        QCOMPARE(controlNamed<QTableWidget>(*list, "List1")->item(1, 0)->text(),
                 QStringLiteral("05-01-1999"));
        // Six at the start and one inserted above.
        QCOMPARE(tableSize(), 7); // the new entry is still being typed

        QApplication::setActiveWindow(&window()); // as the window manager does
        registration->setFocus();
        registration->selectAll();
        // The box now holds another mark, while the list still shows the sightings of the first.
        QTest::keyClicks(registration, QStringLiteral("G-NEW1"));
        QTest::keyClick(registration, Qt::Key_Tab);
        QCOMPARE(line->text(), QStringLiteral("Not seen before"));

        // Shown as a search, like any search it stores the entry being typed first.
        QVERIFY(click(*list, "Command2"));
        // The list's own mark is searched for, not G-NEW1.
        QCOMPARE(gridAirlines(),
                 (QStringList{QStringLiteral("KLM"), QStringLiteral("KLM Cityhopper")}));
        QCOMPARE(window().windowTitle(), QStringLiteral("Skyfolio - Total Records 2"));
        // The typed entry with G-NEW1 is now stored: 7 + 1.
        QCOMPARE(tableSize(), 8);
        QTRY_VERIFY(!window().findChild<catalogue::SightingsForm *>());
    }

    void orderPanelSwitch()
    {
        clickTab(window(), QStringLiteral("Detail View"));
        // No Alt key: each letter of its captions is the key of a control beside it.
        QCOMPARE(control<QPushButton>(window(), QStringLiteral("Command14"))->text(),
                 QStringLiteral("Use Order by"));
        QVERIFY(click(control<QPushButton>(window(), QStringLiteral("Command14"))));
        QVERIFY(control<QGroupBox>(window(), QStringLiteral("OrderFrame"))->isVisible());
        QCOMPARE(control<QPushButton>(window(), QStringLiteral("Command14"))->text(),
                 QStringLiteral("Not Use Order by"));
        QVERIFY(click(control<QPushButton>(window(), QStringLiteral("Command14"))));
        QVERIFY(control<QGroupBox>(window(), QStringLiteral("OrderFrame"))->isHidden());
        QCOMPARE(control<QPushButton>(window(), QStringLiteral("Command14"))->text(),
                 QStringLiteral("Use Order by"));
    }

    void goTo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title"); // of the message; empty when the move succeeds
        // 250 is the six entries of init() plus the 244 that goTo() adds.
        QTest::newRow("last") << "250"
                              << "";
        QTest::newRow("one past the end") << "251"
                                          << "Out of range";
        QTest::newRow("zero") << "0"
                              << "Out of range";
        QTest::newRow("letters") << "abc"
                                 << "Numbers only";
        // More than 65535, the largest unsigned 16-bit number; it must be refused like 251 and not
        // cut down to a smaller one.
        QTest::newRow("beyond 16 bits") << "70000"
                                        << "Out of range";
        // Has a title of its own; goTo() skips the checks on text, icon and cleared box for it.
        QTest::newRow("empty") << ""
                               << "Missing record number";
    }

    void goTo()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QList<QVariantMap> more;
        // Zz 000 to Zz 243, which sort behind the six: letter case does not count, so the name
        // beginning with x comes before "Zz". The last is record 250.
        for (int i = 0; i < 244; ++i)
            more << entry(QStringLiteral("Zz %1").arg(i, 3, 10, QLatin1Char('0')),
                          QStringLiteral("C"), QStringLiteral("T"));
        fixture_->catalogue().insert(more);
        clickTab(window(), QStringLiteral("Edit Detail View"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 250"));
        QVERIFY(click(window(), "GotoCMD"));
        auto *go = window().findChild<catalogue::Gotoform *>();
        QCOMPARE(go->windowTitle(), QStringLiteral("Goto Record"));
        controlNamed<QLineEdit>(*go, "RecordTEXT")->setText(typed);
        MessageRecorder recorder;
        QVERIFY(click(*go, "Gotoexe"));
        if (title.isEmpty()) {
            QCOMPARE(recorder.texts(), QStringList());
            QCOMPARE(detailBox(window(), 0)->text(), QStringLiteral("Zz 243"));
            QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                     QStringLiteral("Record 250 of 250"));
            QTRY_VERIFY(!window().findChild<catalogue::Gotoform *>());
            return;
        }
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages().first().title, title);
        // A refused number also clears the box for the next try.
        if (!typed.isEmpty()) {
            QCOMPARE(recorder.texts().first(),
                     QStringLiteral("Record number must be between 0 - 250 "));
            QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Critical);
            QCOMPARE(controlNamed<QLineEdit>(*go, "RecordTEXT")->text(), QString());
        }
        // A refusal moves nothing and leaves the window open.
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 1 of 250"));
        QVERIFY(go->isVisible());
    }

    void goToThenNext()
    {
        clickTab(window(), QStringLiteral("Edit Detail View"));
        QVERIFY(click(window(), "GotoCMD"));
        auto *go = window().findChild<catalogue::Gotoform *>();
        controlNamed<QLineEdit>(*go, "RecordTEXT")->setText(QStringLiteral("3"));
        QVERIFY(click(*go, "Gotoexe"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 3 of 6"));
        // Next counts from the record jumped to; had the jump changed the label alone, this would
        // show 2.
        QVERIFY(click(window(), "Command1"));
        QCOMPARE(controlNamed<QLabel>(window(), "Labelout")->text(),
                 QStringLiteral("Record 4 of 6"));
    }

private:
    Form1 &window() { return fixture_->window(); }

    // The tab opens the window as a child of the main window. The assertion stops a debug build
    // here instead of at a null pointer in the caller.
    catalogue::Search *openSearch()
    {
        clickTab(window(), QStringLiteral("Search View"));
        auto *search = window().findChild<catalogue::Search *>();
        Q_ASSERT(search);
        return search;
    }

    // Goes through the search window, whose Command3 opens the builder. Null if the click fails or
    // no visible builder turns up.
    catalogue::QueryForm *openQueryBuilder()
    {
        if (!click(*openSearch(), "Command3"))
            return nullptr;
        return findTopLevel<catalogue::QueryForm>();
    }

    // Looks among the visible top-level windows, for forms that are not looked up as children of
    // the main window. Hidden ones are skipped, since a closed window can exist until the event
    // loop deletes it.
    template <typename W> static W *findTopLevel()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<W *>(widget); found && found->isVisible())
                return found;
        }
        return nullptr;
    }

    // Searches with the window's default wildcard setting. A QVERIFY failing here leaves this
    // function only; the calling case goes on, though it is marked as failed.
    void search(const QString &text, int field)
    {
        catalogue::Search *s = openSearch();
        controlNamed<QLineEdit>(*s, "Text1")->setText(text);
        QVERIFY(click(controlNamed<QRadioButton>(*s, qPrintable(ui::indexed("Option1", field)))));
        QVERIFY(click(*s, "Command1"));
    }

    // Reads the records of Data1 by index, from 0, without moving the current record that the
    // labels and boxes show. Column 0 is the airline.
    QStringList shownAirlines()
    {
        const db::Recordset *rs = controlNamed<db::DataControl>(window(), "Data1")->recordset();
        QStringList airlines;
        for (qint64 i = 0; i < rs->recordCount(); ++i)
            airlines << rs->valueAt(i, 0).toString();
        return airlines;
    }

    void clickHeading(const QString &caption)
    {
        auto *grid = controlNamed<QTableView>(window(), "DBGrid1");
        const int column = gridColumn(caption);
        // A column outside the view has no place to click, so the grid scrolls there first. It
        // scrolls to row 0, so the grid needs at least one entry.
        grid->scrollTo(grid->model()->index(0, column));
        QHeaderView *header = grid->horizontalHeader();
        // The middle of the heading is hit, because a press near its edge would resize the column
        // instead.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    }

    // Finds a column by its heading, whatever its place in the grid. The name has to exist: the
    // loop ends nowhere but at a match.
    int gridColumn(const QString &name)
    {
        const QAbstractItemModel *model = controlNamed<QTableView>(window(), "DBGrid1")->model();
        int column = 0;
        while (model->headerData(column, Qt::Horizontal).toString() != name)
            ++column;
        return column;
    }

    // The Airline column of the grid's rows, top to bottom.
    QStringList gridAirlines()
    {
        // Reads the model, so rows scrolled out of view count too; shownAirlines() reads the
        // record set of Data1 instead.
        const QAbstractItemModel *model = controlNamed<QTableView>(window(), "DBGrid1")->model();
        const int column = gridColumn(QStringLiteral("Airline"));
        QStringList airlines;
        for (int row = 0; row < model->rowCount(); ++row)
            airlines << model->index(row, column).data().toString();
        return airlines;
    }

    // Counts the stored rows over a new connection, independent of the search on screen and of an
    // entry not yet stored. The connection is a temporary that lasts to the end of the return
    // statement.
    qint64 tableSize() const
    {
        return fixture_->catalogue()
            .open()
            ->openRecordset(QStringLiteral("spotlog"))
            ->recordCount();
    }

    std::unique_ptr<MainWindowFixture> fixture_;
};

QTEST_MAIN(SearchTest)
#include "tst_search.moc"
