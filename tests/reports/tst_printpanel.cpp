// The print panel and its filter frame, driven through the main window's controls.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/reports/printpanel.h"
#include "catalogue/store/globals.h"
#include "platform/report/reportpreview.h"
#include "shared/programdirectory.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/texts.h"
#include "tests/support/uitesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using catalogue::Form1;
using Filter = catalogue::PrintPanel::Filter;
using report::ReportPreview;

namespace {

// linked: the entry's picture is a file that exists, so loading keeps its mark.
QVariantMap entry(const QVariant &airline, bool linked = false)
{
    // An entry without a link gets null, not empty text, in Pic and PicLoc.
    const QString picture = shared::ProgramDirectory::resourceFilePath(QStringLiteral("no.jpg"));
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), QStringLiteral("Latvia")},
            {QStringLiteral("Pic"), linked ? QVariant(QStringLiteral("x")) : QVariant()},
            {QStringLiteral("PicLoc"), linked ? QVariant(picture) : QVariant()}};
}

// Chooses an entry from the combo's drop-down list, as a user does with the mouse.
[[nodiscard]] bool pick(QComboBox *combo, const QString &text)
{
    // findText() gives -1 for a text the list lacks. A hidden or disabled combo is refused too,
    // since a user could not open its list.
    const int index = combo->findText(text);
    if (index < 0 || !combo->isVisible() || !combo->isEnabled())
        return false;
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    // visualRect() is in coordinates of the viewport, so the click goes to the viewport and not to
    // the view.
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    // The list closes when it takes the choice; one still open means the click missed.
    return !view->isVisible();
}

// The open previews in the order they were opened.
QList<ReportPreview *> previews(const Form1 &window)
{
    QList<ReportPreview *> found;
    // The panel's list holds QPointers: one is null after its window is deleted, and a closed
    // window may still await deletion, so visibility is tested as well.
    for (const QPointer<ReportPreview> &preview : window.printPanel()->previews()) {
        if (preview && preview->isVisible())
            found << preview;
    }
    return found;
}

// The airlines a finished preview lists, page after page.
QString listed(const ReportPreview &preview)
{
    // Pages count from 1, and value(0) is the first column of a row. An entry without an airline
    // adds an empty text, so a full list begins with "|". Layout must be finished first, as the
    // pages are read at once.
    QStringList airlines;
    for (int page = 1; page <= preview.document().pageCount(); ++page) {
        for (const report::LineRow &row : preview.document().pageLines(page))
            airlines << row.value(0);
    }
    return airlines.join(QLatin1Char('|'));
}

} // namespace

// Each case starts with a new catalogue of six entries and a new window on the Print Screen tab.
// The cases compare the airlines the previews list, the messages shown and the state of the filter
// controls.
class PrintPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The globals belong to the process, so what an earlier case left there is dropped before
        // the window loads.
        catalogue::globals().reset();
        catalogue_ = std::make_unique<TestCatalogue>();
        useAsProgramDirectory(*catalogue_);
        // The names differ in small ways that matter: AirBaltic and airBaltic test letter case,
        // O'Neill a quote, and the last entry has no airline at all. KLM and airBaltic are linked
        // to a picture.
        catalogue_->insert({entry(QStringLiteral("KLM"), true), entry(QStringLiteral("AirBaltic")),
                            entry(QStringLiteral("airBaltic"), true),
                            entry(QStringLiteral("Air France")), entry(QStringLiteral("O'Neill")),
                            entry(QVariant())});
        window_ = std::make_unique<Form1>(clock_);
        QVERIFY(window_->Form_Load());
        clickTab(*window_, QStringLiteral("Print Screen"));
    }

    void cleanup()
    {
        window_->close();
        // The window goes before the catalogue whose files it works on.
        window_.reset();
        catalogue_.reset();
    }

    void noLayoutChosen()
    {
        MessageRecorder messages;
        QVERIFY(click(controlNamed<QPushButton>(*window_, "Command9")));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral(
                     "No print outlay option selected, please choose a print option")});
        QCOMPARE(messages.messages().front().title, QStringLiteral("Print"));
        QVERIFY(previews(*window_).isEmpty());
    }

    void detailWarningKeepsChoice()
    {
        MessageRecorder messages;
        // The warning comes with the choice of the layout, before anything is printed.
        QVERIFY(click(controlNamed<QRadioButton>(*window_, "Option4")));
        QCOMPARE(messages.texts(),
                 QStringList{
                     QStringLiteral("The Detail print report will cost you a lot of paper !!!")});
        QCOMPARE(messages.messages().front().title, QStringLiteral("Amount of pages"));
        QCOMPARE(messages.messages().front().icon, ui::MessageIcon::Exclamation);
        QVERIFY(controlNamed<QRadioButton>(*window_, "Option4")->isChecked());
    }

    // Steps: "pick X" from the list, "type X" into the pattern, "paste X", "field X" typed
    // into the combo, "set", "reset", "print". previews: each preview's airlines, in order.
    void filters_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("previews");
        QTest::addColumn<QStringList>("messages");
        // The empty text before the first "|" is the entry without an airline, which sorts first.
        const QString all = QStringLiteral("|Air France|AirBaltic|airBaltic|KLM|O'Neill");
        // Letter case counts in a pattern: airBaltic does not match Air*.
        const QString airStar = QStringLiteral("Air France|AirBaltic");
        const QString linked = QStringLiteral("airBaltic|KLM");
        QTest::newRow("none ever set") << texts({"print"}) << QStringList{all} << QStringList{};
        QTest::newRow("Air*") << texts({"pick Airline", "type Air*", "set", "print"})
                              << QStringList{airStar} << QStringList{};
        // "?" stands for exactly one character, so ?LM finds KLM.
        QTest::newRow("?") << texts({"pick Airline", "type ?LM", "set", "print"}) << texts({"KLM"})
                           << QStringList{};
        // Without a wildcard the whole name has to match, letter case included, which leaves
        // airBaltic out.
        QTest::newRow("no wildcard") << texts({"pick Airline", "type AirBaltic", "set", "print"})
                                     << texts({"AirBaltic"}) << QStringList{};
        // This choice filters as soon as it is picked; no "set" step is needed.
        QTest::newRow("linked pictures")
            << texts({"pick Linked Pictures", "print"}) << QStringList{linked} << QStringList{};
        // The pattern box still holds the linked-pictures text, which no airline matches.
        QTest::newRow("state 1,1")
            << texts({"pick Linked Pictures", "field Airline", "set", "print"})
            << QStringList{QString(), linked} << QStringList{};
        // A set filter stays in force when another field is picked, so both prints list the Air*
        // airlines.
        QTest::newRow("field after filter")
            << texts({"pick Airline", "type Air*", "set", "print", "pick Country", "print"})
            << QStringList{airStar, airStar} << QStringList{};
        QTest::newRow("reset") << texts({"pick Airline", "type K*", "set", "reset", "print"})
                               << QStringList{all} << QStringList{};
        // Pasted because the text box refuses a typed apostrophe, as quoteKeysTyped() shows.
        QTest::newRow("pasted quote") << texts({"pick Airline", "paste O'Neill", "set", "print"})
                                      << texts({"O'Neill"}) << QStringList{};
        // A field typed by hand is checked at the latest when printing: an unknown one gives a
        // message and no preview.
        QTest::newRow("field Foo")
            << texts({"field Foo", "type x", "set", "print"}) << QStringList{}
            << texts({"Undefined error with error description:Field Foo is "
                      "not a column of table spotlog"});
    }

    void filters()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, previews);
        QFETCH(QStringList, messages);
        MessageRecorder recorder;
        QVERIFY(click(controlNamed<QRadioButton>(*window_, "Option1(0)")));
        for (const QString &step : steps) {
            // Taking all sections from 1 on keeps everything after the first blank, so "pick
            // Linked Pictures" gives "Linked Pictures" and a single word such as "set" gives an
            // empty text.
            const QString argument = step.section(QLatin1Char(' '), 1);
            if (step.startsWith(QLatin1String("pick ")))
                QVERIFY(pick(controlNamed<QComboBox>(*window_, "Combofields"), argument));
            else if (step.startsWith(QLatin1String("type ")))
                QTest::keyClicks(controlNamed<QLineEdit>(*window_, "FilterText"), argument);
            else if (step.startsWith(QLatin1String("paste "))) {
                QApplication::clipboard()->setText(argument);
                controlNamed<QLineEdit>(*window_, "FilterText")->setFocus();
                QTest::keySequence(controlNamed<QLineEdit>(*window_, "FilterText"),
                                   QKeySequence::Paste);
            } else if (step.startsWith(QLatin1String("field "))) {
                // Selecting all first lets the typed name replace the text shown, without choosing
                // from the list.
                controlNamed<QComboBox>(*window_, "Combofields")->lineEdit()->selectAll();
                QTest::keyClicks(controlNamed<QComboBox>(*window_, "Combofields")->lineEdit(),
                                 argument);
            } else if (step == QLatin1String("set"))
                QVERIFY(click(controlNamed<QPushButton>(*window_, "Setfilter")));
            else if (step == QLatin1String("reset"))
                QVERIFY(click(controlNamed<QPushButton>(*window_, "ResetFilter")));
            else
                QVERIFY(click(controlNamed<QPushButton>(*window_, "Command9")));
        }
        QStringList shown;
        // The leading :: reaches the function, as the QFETCH variable of that name hides it. One
        // print may give two previews: "state 1,1" expects an empty list and then the linked
        // pictures.
        for (ReportPreview *preview : ::previews(*window_)) {
            QTRY_VERIFY(!preview->busy());
            QCOMPARE(preview->windowTitle(), QStringLiteral("Preview Print"));
            shown << listed(*preview);
        }
        QCOMPARE(shown, previews);
        QCOMPARE(recorder.texts(), messages);
    }

    void missingDefinition_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("no field chosen") << "KLM";
        QTest::newRow("no pattern") << "";
    }

    void missingDefinition()
    {
        QFETCH(QString, pattern);
        MessageRecorder messages;
        // The row with an empty pattern is the one that picks a field, so in both rows exactly one
        // half of the definition is missing.
        if (pattern.isEmpty())
            QVERIFY(
                pick(controlNamed<QComboBox>(*window_, "Combofields"), QStringLiteral("Airline")));
        QTest::keyClicks(controlNamed<QLineEdit>(*window_, "FilterText"), pattern);
        QVERIFY(click(controlNamed<QPushButton>(*window_, "Setfilter")));
        QCOMPARE(messages.texts(), texts({"Field or Filter Definition missing !"}));
        QCOMPARE(messages.messages().front().title, QStringLiteral("Skyfolio"));
        QVERIFY(controlNamed<QLabel>(*window_, "Labelfilter")->isHidden());
        QCOMPARE(panel()->FilterMode(), Filter::None);
    }

    void linkedPicturesThenAnotherFieldThenReset()
    {
        const QString linkedLabel =
            QStringLiteral("Filter: All Entries which have a link to a picture will be print");
        // Picking takes effect without Setfilter: it disables the pattern box, puts its own text
        // there, shows the label and switches the mode.
        QVERIFY(pick(controlNamed<QComboBox>(*window_, "Combofields"),
                     QStringLiteral("Linked Pictures")));
        QCOMPARE(controlNamed<QLineEdit>(*window_, "FilterText")->text(),
                 QStringLiteral("FilterBox disabled with this option"));
        QVERIFY(!controlNamed<QLineEdit>(*window_, "FilterText")->isEnabled());
        QCOMPARE(controlNamed<QLabel>(*window_, "Labelfilter")->text(), linkedLabel);
        QVERIFY(controlNamed<QLabel>(*window_, "Labelfilter")->isVisible());
        QCOMPARE(panel()->FilterMode(), Filter::LinkedPictures);
        QVERIFY(panel()->LinkedPicturesFilter());

        // After a reset the combo shows its prompt again, while the pattern box stays locked.
        QVERIFY(click(controlNamed<QPushButton>(*window_, "ResetFilter")));
        QVERIFY(!controlNamed<QLineEdit>(*window_, "FilterText")
                     ->isEnabled()); // until another field is chosen
        QVERIFY(controlNamed<QLabel>(*window_, "Labelfilter")->isHidden());
        QCOMPARE(controlNamed<QComboBox>(*window_, "Combofields")->currentText(),
                 QStringLiteral("Select Field"));
        QVERIFY(!panel()->LinkedPicturesFilter());

        // The second round leaves the linked pictures by another field instead of a reset: the
        // filter ends at once and the box is emptied and enabled, while the label lags behind.
        QVERIFY(pick(controlNamed<QComboBox>(*window_, "Combofields"),
                     QStringLiteral("Linked Pictures")));
        QVERIFY(pick(controlNamed<QComboBox>(*window_, "Combofields"), QStringLiteral("Airline")));
        QVERIFY(controlNamed<QLineEdit>(*window_, "FilterText")->isEnabled());
        QVERIFY(controlNamed<QLineEdit>(*window_, "FilterText")->text().isEmpty());
        QCOMPARE(controlNamed<QLabel>(*window_, "Labelfilter")->text(),
                 linkedLabel); // kept until the next set or reset
        QCOMPARE(panel()->FilterMode(), Filter::None);
        QVERIFY(!panel()->LinkedPicturesFilter());

        QTest::keyClicks(controlNamed<QLineEdit>(*window_, "FilterText"), QStringLiteral("K*"));
        QVERIFY(click(controlNamed<QPushButton>(*window_, "Setfilter")));
        QCOMPARE(controlNamed<QLabel>(*window_, "Labelfilter")->text(),
                 QStringLiteral("Filter: You have placed a filter on Airline with the following "
                                "filter definition: K*"));
    }

    void quoteKeysTyped_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("apostrophe") << QChar(QLatin1Char('\'')) << " Key ' NOT allowed!";
        QTest::newRow("double quote") << QChar(QLatin1Char('"')) << "Key \" NOT allowed!";
    }

    void quoteKeysTyped()
    {
        QFETCH(QChar, key);
        QFETCH(QString, message);
        MessageRecorder messages;
        // Typed first to show that a refused quote leaves the earlier text as it was.
        QTest::keyClicks(controlNamed<QLineEdit>(*window_, "FilterText"), QStringLiteral("Air"));
        QTest::keyClick(controlNamed<QLineEdit>(*window_, "FilterText"), key.toLatin1());
        QCOMPARE(controlNamed<QLineEdit>(*window_, "FilterText")->text(), QStringLiteral("Air"));
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.messages().front().title, QStringLiteral("Invalid Character"));
    }

    // place: where a replacement "actr.rpt" goes ("" removes the program's); then the first
    // two layouts are printed in turn.
    void templateFiles_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("previews");
        QTest::addColumn<QString>("message");
        const QString all = QStringLiteral("|Air France|AirBaltic|airBaltic|KLM|O'Neill");
        // Without the file the first layout gives the message and no preview; the one list
        // expected is the second layout's.
        QTest::newRow("missing, others work")
            << ""
            << "" << QStringList{all} << "No Crystal report found";
        // The program's own actr.rpt stays in place, so six times "Latvia" proves that the copy in
        // the current directory was read: its one column is Country.
        QTest::newRow("current directory wins")
            << "current"
            << "table spotlog\ncolumn 50 Country C\n"
            << QStringList{QStringLiteral("Latvia|Latvia|Latvia|Latvia|Latvia|Latvia"), all} << "";
        // templateFiles() fills %1 with the path of the file. The second layout still prints.
        QTest::newRow("malformed") << "program"
                                   << "table spotlog\ncolumn x Airline A\n"
                                   << QStringList{all}
                                   << "Undefined error with error description:%1, line 2: expected "
                                      "a number from 1 to 100, found \"x\"";
    }

    void templateFiles()
    {
        QFETCH(QString, place);
        QFETCH(QString, text);
        QFETCH(QStringList, previews);
        QFETCH(QString, message);
        QTemporaryDir current;
        // The current directory belongs to the process. It is changed for this case and put back
        // before the comparisons, whose failure would end the function early.
        const QString previousCurrent = QDir::currentPath();
        QDir::setCurrent(current.path());
        const QString folder = place == QLatin1String("current")
                                   ? current.path()
                                   : shared::ProgramDirectory::resourcePath();
        const QString path = QDir(folder).filePath(QStringLiteral("actr.rpt"));
        // For "" this removal is the whole preparation; for "current" the folder is new and there
        // is nothing to remove.
        QFile::remove(path);
        if (!place.isEmpty()) {
            // Leaving the block closes the file, so its text is written before the layouts are
            // printed.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        MessageRecorder recorder;
        // Option 0 is the layout that reads actr.rpt; option 1 shows that another layout is not
        // affected.
        for (int option : {0, 1}) {
            QVERIFY(click(printOption(*window_, option)));
            QVERIFY(click(controlNamed<QPushButton>(*window_, "Command9")));
        }
        QDir::setCurrent(previousCurrent);
        QStringList shown;
        for (ReportPreview *preview : ::previews(*window_)) {
            QTRY_VERIFY(!preview->busy());
            shown << listed(*preview);
        }
        QCOMPARE(shown, previews);
        QCOMPARE(recorder.texts(),
                 message.isEmpty() ? QStringList() : QStringList{message.arg(path)});
    }

    void closingMainWindowClosesPreviews()
    {
        QVERIFY(click(controlNamed<QRadioButton>(*window_, "Option1(0)")));
        QVERIFY(click(controlNamed<QPushButton>(*window_, "Command9")));
        // value(0) gives null for an empty list, which the check reports. The QPointer turns null
        // on deletion, so the wait below asks for more than a hidden window.
        QPointer<ReportPreview> preview = previews(*window_).value(0);
        QVERIFY(preview);
        window_->close();
        QTRY_VERIFY(!preview);
    }

    // The layout's worker is stopped, not waited for, and nothing it sends afterwards lands
    // in a window that is gone.
    void closingMainWindowDuringLayout()
    {
        // The small window is dropped before its catalogue is replaced by the large one.
        window_.reset();
        CatalogueRecipe large;
        // Enough entries to keep the layout busy until the window closes; pictures are left out,
        // as the case does not need them.
        large.entries = 30000;
        large.pictures = 0;
        large.largePictures = 0;
        catalogue_ = std::make_unique<TestCatalogue>(large);
        useAsProgramDirectory(*catalogue_);
        window_ = std::make_unique<Form1>(clock_);
        QVERIFY(window_->Form_Load());
        clickTab(*window_, QStringLiteral("Print Screen"));
        QVERIFY(click(controlNamed<QRadioButton>(*window_, "Option1(0)")));
        QVERIFY(click(controlNamed<QPushButton>(*window_, "Command9")));
        QPointer<ReportPreview> preview = previews(*window_).value(0);
        // If the layout were already finished, the case would not test what it is for.
        QVERIFY(preview && preview->busy());
        window_->close();
        QTRY_VERIFY(!preview);
    }

private:
    // Found through the window's children; null if the window has no panel.
    const catalogue::PrintPanel *panel() const
    {
        return window_->findChild<catalogue::PrintPanel *>();
    }

    std::unique_ptr<TestCatalogue> catalogue_;
    InstantClock clock_;
    // Declared last and so destroyed first, while the clock and the catalogue still exist.
    std::unique_ptr<Form1> window_;
};

QTEST_MAIN(PrintPanelTest)
#include "tst_printpanel.moc"
