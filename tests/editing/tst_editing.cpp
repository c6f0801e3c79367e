// Adding, storing, deleting and copying entries, linking pictures, the calendar and the
// thumbnail grid, through the main window's widgets; what was stored is read back after the
// window has closed.
#include "catalogue/editing/copyselect.h"
#include "catalogue/editing/dateform.h"
#include "catalogue/mainwindow/form1.h"
#include "catalogue/store/globals.h"
#include "catalogue/store/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/namedwidgets.h"
#include "shared/programdirectory.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/uitesting.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using catalogue::Form1;

namespace {

QVariantMap entry(const QString &airline, const QVariant &type = QStringLiteral("Boeing 747-406"),
                  const QVariant &picLoc = {})
{
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), QStringLiteral("Netherlands")},
            {QStringLiteral("Type"), type},
            {QStringLiteral("Registration"), QStringLiteral("PH-") + airline.left(3)},
            {QStringLiteral("Construction"), QStringLiteral("23999")},
            {QStringLiteral("Location"), QStringLiteral("Schiphol")},
            {QStringLiteral("Info"), QStringLiteral("Remarks on ") + airline},
            {QStringLiteral("PicLoc"), picLoc},
            {QStringLiteral("DateM"), QStringLiteral("01-05-1998")},
            {QStringLiteral("SlideBox"), QStringLiteral("3")},
            {QStringLiteral("Quality"), QStringLiteral("A")}};
}

enum class Reply { Yes, No, CloseBox };

void answerQuestion(Reply reply)
{
    whenModalShown([reply](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Skyfolio-Deleting Selected Record"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Are you sure you want to delete the selected record ?"));
        if (reply == Reply::Yes)
            dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        else if (reply == Reply::No)
            dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        else
            dialog->close();
    });
}

} // namespace

class EditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        catalogue_ = std::make_unique<TestCatalogue>();
        useAsProgramDirectory(*catalogue_);
        picture_ = addPictureFile(*catalogue_, QStringLiteral("ph-bua.jpg"));
        catalogue::globals().Answer.clear();
    }

    void cleanup()
    {
        ui::FileDialogs::setResponder({});
        window_.reset();
        db::DbEngine::instance().closeAll();
        catalogue_.reset();
    }

    void deleteConfirmation_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Yes") << Reply::Yes << true;
        QTest::newRow("No") << Reply::No << false;
        QTest::newRow("close box after an earlier Yes") << Reply::CloseBox << false;
    }

    void deleteConfirmation()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, deleted);
        catalogue_->insert({entry(QStringLiteral("Alitalia")), entry(QStringLiteral("Braathens")),
                            entry(QStringLiteral("Condor"))});
        openInEditDetailView();
        catalogue::globals().Answer = QStringLiteral("Yes"); // what an earlier question left
        const QString labelBefore = window_->Labelout->text();
        answerQuestion(reply);
        window_->Command7->click();
        QCOMPARE(window_->windowTitle(), deleted ? QStringLiteral("Skyfolio - Total Records 2")
                                                 : QStringLiteral("Skyfolio - Total Records 3"));
        QCOMPARE(catalogue::globals().Answer,
                 deleted ? QStringLiteral("Yes") : QStringLiteral("No"));
        if (deleted) {
            QCOMPARE(window_->txtFields[0]->text(),
                     QStringLiteral("Condor")); // the second entry of the refreshed source
            QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 1 of 2"));
        } else {
            QCOMPARE(window_->Labelout->text(), labelBefore);
        }
        closeWindow();
        QCOMPARE(storedAirlines().contains(QStringLiteral("Alitalia")), !deleted);
    }

    void deletingTheOnlyEntry()
    {
        catalogue_->insert({entry(QStringLiteral("KLM"))});
        openInEditDetailView();
        MessageRecorder recorder;
        answerQuestion(Reply::Yes);
        window_->Command7->click();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Skyfolio - Total Records 0"));
        QCOMPARE(window_->Labelout->text(), QString());
        QVERIFY(!window_->txtFields[0]->isEnabled());
        QVERIFY(!window_->Command1->isEnabled());
        QVERIFY(!window_->Text1[0]->isEnabled());
        QCOMPARE(recorder.texts(), QStringList());
        closeWindow();
        QCOMPARE(storedAirlines(), QStringList());
    }

    void popupDeleteChangesOnlyTheTitle()
    {
        catalogue_->insert({entry(QStringLiteral("Alitalia")), entry(QStringLiteral("Braathens"))});
        openInEditDetailView();
        clickTab(*window_, QStringLiteral("Edit Main View"));
        window_->Labelout->setText(QStringLiteral("Record 1 of 2"));
        answerQuestion(Reply::Yes);
        window_->Delete->trigger();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 1 of 2"));
        closeWindow();
        QCOMPARE(storedAirlines(), QStringList{QStringLiteral("Braathens")});
    }

    void newEntryOnAnEmptyCatalogueIsStoredWithNulls()
    {
        openInEditDetailView();
        window_->Labelout->setText(QStringLiteral("as before"));
        window_->Command5->click();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
        QCOMPARE(window_->Labelout->text(), QStringLiteral("as before"));
        QVERIFY(window_->txtFields[0]->isEnabled() && window_->Browse->isEnabled() &&
                window_->Datecmd->isEnabled());
        QTest::keyClicks(window_->txtFields[0], QStringLiteral("Transavia"));
        QTest::keyClicks(window_->txtInfo, QStringLiteral("Two"));
        QTest::keyClick(window_->txtInfo, Qt::Key_Return);
        QTest::keyClicks(window_->txtInfo, QStringLiteral("lines"));
        QTest::keyClicks(window_->Text1[3], QStringLiteral("B"));
        window_->Command6->click();
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 1 of 1"));
        closeWindow();
        const auto stored = catalogue_->open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->recordCount(), 1);
        QCOMPARE(stored->value(QStringLiteral("Airline")).toString(), QStringLiteral("Transavia"));
        QCOMPARE(stored->value(QStringLiteral("Info")).toString(), QStringLiteral("Two\nlines"));
        QCOMPARE(stored->value(QStringLiteral("Quality")).toString(), QStringLiteral("B"));
        for (const char *column :
             {"Country", "Type", "Registration", "PicLoc", "Pic", "DateM", "SlideBox"})
            QVERIFY2(!stored->value(QString::fromLatin1(column)).isValid(), column);
    }

    void typedEntryIsStoredWhenTheWindowCloses()
    {
        catalogue_->insert({entry(QStringLiteral("Alitalia"))});
        openInEditDetailView();
        window_->Command5->click();
        QTest::keyClicks(window_->txtFields[0], QStringLiteral("Sabena"));
        closeWindow();
        QCOMPARE(storedAirlines(),
                 (QStringList{QStringLiteral("Alitalia"), QStringLiteral("Sabena")}));
    }

    void updateShowsRecordOneOfTheTotal()
    {
        catalogue_->insert({entry(QStringLiteral("Alitalia")), entry(QStringLiteral("Braathens")),
                            entry(QStringLiteral("Condor"))});
        openInEditDetailView();
        window_->Command3->click();
        window_->txtFields[1]->setText(QStringLiteral("Deutschland"));
        window_->Command6->click();
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 1 of 3"));
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Condor")); // still the stored entry
        closeWindow();
        const auto stored = catalogue_->open()->openRecordset(
            QStringLiteral("select * from spotlog where Airline = 'Condor'"));
        QCOMPARE(stored->value(QStringLiteral("Country")).toString(),
                 QStringLiteral("Deutschland"));
    }

    void browse_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("storedLink");
        QTest::addColumn<QString>("mark");
        QTest::newRow("existing picture") << "PICTURE"
                                          << "PICTURE"
                                          << "x";
        QTest::newRow("missing file") << "/gone/ph-bub.jpg"
                                      << "/gone/ph-bub.jpg"
                                      << "";
        QTest::newRow("cancelled") << ""
                                   << "/old/link.jpg"
                                   << "";
    }

    void browse()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, storedLink);
        QFETCH(QString, mark);
        chosen.replace(QStringLiteral("PICTURE"), picture_);
        storedLink.replace(QStringLiteral("PICTURE"), picture_);
        catalogue_->insert({entry(QStringLiteral("KLM"), QStringLiteral("Fokker 100"),
                                  QStringLiteral("/old/link.jpg"))});
        openInEditDetailView();
        QStringList offered;
        ui::FileDialogs::setResponder([&](const QStringList &filters) {
            offered = filters;
            return chosen;
        });
        window_->Browse->click();
        QCOMPARE(offered,
                 (QStringList{QStringLiteral("Jpeg files (*.jpg *.jpeg)"),
                              QStringLiteral("Gif files (*.gif)"),
                              QStringLiteral("Bitmap files (*.bmp)"),
                              QStringLiteral("All picture files (*.jpg *.jpeg *.gif *.bmp)")}));
        QCOMPARE(window_->txtFields[7]->text(), storedLink);
        // Stored at once, before any other move.
        const auto stored = catalogue_->open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->value(QStringLiteral("PicLoc")).toString(), storedLink);
        QCOMPARE(stored->value(QStringLiteral("Pic")).toString(), mark);
    }

    void browseWithoutAnEntryStoresNothing()
    {
        openInEditDetailView();
        window_->Browse->setEnabled(true);
        MessageRecorder recorder;
        bool asked = false;
        ui::FileDialogs::setResponder([&](const QStringList &) {
            asked = true;
            return picture_;
        });
        window_->Browse->click();
        QVERIFY(!asked);
        QCOMPARE(window_->txtFields[7]->text(), QString());
        QCOMPARE(recorder.messages().size(), 1);
    }

    void clearLocation()
    {
        catalogue_->insert({entry(QStringLiteral("KLM"), QStringLiteral("Fokker 100"), picture_),
                            entry(QStringLiteral("Martinair"))});
        openInEditDetailView();
        QCOMPARE(window_->txtFields[8]->text(), QStringLiteral("x"));
        window_->ClearL->click();
        QCOMPARE(window_->txtFields[7]->text(), QString());
        QCOMPARE(window_->txtFields[8]->text(), QString());
        window_->Command1->click(); // stored when moving on
        window_->ClearL->click();   // an entry without a link: nothing happens
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Martinair"));
        closeWindow();
        const auto stored = catalogue_->open()->openRecordset(
            QStringLiteral("select * from spotlog where Airline = 'KLM'"));
        QVERIFY(!stored->value(QStringLiteral("PicLoc")).isValid());
        QVERIFY(!stored->value(QStringLiteral("Pic")).isValid());
    }

    void calendar()
    {
        catalogue_->insert({entry(QStringLiteral("KLM"))});
        openInEditDetailView();
        const QDate chosen(2003, 12, 24);
        whenModalShown([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Date Taken"));
            auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
            QCOMPARE(calendar->selectedDate(), QDate::currentDate());
            calendar->setSelectedDate(chosen);
            dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        });
        window_->Datecmd->click();
        QCOMPARE(window_->txtFields[9]->text(), catalogue::Dateform::dateText(chosen));
        QVERIFY(window_->txtFields[9]->text().contains(QStringLiteral("2003")));
        QCOMPARE(catalogue::globals().ChosenDate, chosen);

        whenModalShown([](QWidget *dialog) {
            dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        });
        window_->Datecmd->click();
        QCOMPARE(window_->txtFields[9]->text(), catalogue::Dateform::dateText(chosen));

        // The search mode writes the search box and leaves the entry's date alone.
        QLineEdit searchBox;
        catalogue::Dateform searchMode(window_->txtFields[9], &searchBox);
        searchMode.Command1->setText(QStringLiteral("&Search this Date"));
        searchMode.Calendar1->setSelectedDate(QDate(1999, 1, 2));
        searchMode.Command1->click();
        QCOMPARE(searchBox.text(), catalogue::Dateform::dateText(QDate(1999, 1, 2)));
        QCOMPARE(window_->txtFields[9]->text(), catalogue::Dateform::dateText(chosen));
    }

    void copyAllLeavesThePictureBehind()
    {
        catalogue_->insert({entry(QStringLiteral("KLM"), QStringLiteral("Fokker 100"), picture_)});
        openInEditDetailView();
        window_->Browse->setEnabled(false);
        window_->CMDCopyAll->click();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Skyfolio - Total Records 2"));
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 1 of 2"));
        QVERIFY(!window_->Browse->isEnabled()); // unlike New, copying does not offer Browse
        QVERIFY(window_->Datecmd->isEnabled() && window_->Command6->isEnabled());
        window_->Command6->click();
        closeWindow();
        const auto stored = catalogue_->open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->recordCount(), 2);
        stored->moveLast();
        for (const char *column : {"Airline", "Country", "Type", "Registration", "Construction",
                                   "Location", "DateM", "Info"})
            QCOMPARE(stored->value(QString::fromLatin1(column)),
                     stored->valueAt(0, stored->fieldIndex(QString::fromLatin1(column))));
        for (const char *column : {"PicLoc", "Pic", "SlideBox", "Quality"})
            QVERIFY2(!stored->value(QString::fromLatin1(column)).isValid(), column);
    }

    void copySelect_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("copiedColumns");
        QTest::newRow("nothing") << QList<int>{} << QStringList{};
        QTest::newRow("date only") << QList<int>{6} << QStringList{QStringLiteral("DateM")};
        QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7}
                             << QStringList{
                                    QStringLiteral("Airline"),      QStringLiteral("Country"),
                                    QStringLiteral("Type"),         QStringLiteral("Registration"),
                                    QStringLiteral("Construction"), QStringLiteral("Location"),
                                    QStringLiteral("DateM"),        QStringLiteral("Info")};
    }

    void copySelect()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, copiedColumns);
        catalogue_->insert({entry(QStringLiteral("KLM"))});
        openInEditDetailView();
        whenModalShown([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Copy Select"));
            auto *select = qobject_cast<catalogue::CopySelect *>(dialog);
            select->Command2->click(); // check all, then uncheck all: a clean start either way
            select->Command1->click();
            for (int i : ticked)
                select->Check1[i]->setChecked(true);
            select->Command3->click();
        });
        window_->CMDCopySel->click();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Skyfolio - Total Records 2"));
        if (!ticked.isEmpty())
            window_->Command6->click();
        else
            window_->txtFields[5]->setText(
                QStringLiteral("Somewhere")); // an empty entry needs one value to be kept
        closeWindow();
        const auto stored = catalogue_->open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->recordCount(), 2);
        stored->moveLast();
        for (const QString &column :
             catalogue::photoColumns().mid(0, 7) + QStringList{QStringLiteral("DateM")}) {
            const QVariant value = stored->value(column);
            if (copiedColumns.contains(column))
                QCOMPARE(value, stored->valueAt(0, stored->fieldIndex(column)));
            else if (column != QLatin1String("Location") || !ticked.isEmpty())
                QVERIFY2(!value.isValid(),
                         qPrintable(column + QLatin1Char('=') + value.toString()));
        }
    }

    void copySelectClosedCopiesNothing()
    {
        catalogue_->insert({entry(QStringLiteral("KLM"))});
        openInEditDetailView();
        whenModalShown([](QWidget *dialog) { dialog->close(); });
        window_->CMDCopySel->click();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Skyfolio - Total Records 1"));
    }

    void thumbnailGrid_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("rowsShown");
        QTest::addColumn<int>("scrollMaximum");
        QTest::newRow("empty") << 0 << 0 << 0;
        QTest::newRow("3 entries") << 3 << 3 << 0;
        QTest::newRow("5 entries") << 5 << 5 << 0;
        QTest::newRow("12 entries") << 12 << 5 << 7;
    }

    void thumbnailGrid()
    {
        QFETCH(int, entries);
        QFETCH(int, rowsShown);
        QFETCH(int, scrollMaximum);
        QList<QVariantMap> rows;
        for (int i = 0; i < entries; ++i)
            rows << entry(QStringLiteral("Airline %1").arg(i, 2, 10, QLatin1Char('0')),
                          i == 1 ? QVariant() : QVariant(QStringLiteral("Type %1").arg(i)),
                          i == 0 ? QVariant(picture_)
                                 : QVariant(QStringLiteral("/missing/%1.jpg").arg(i)));
        catalogue_->insert(rows);
        open();
        clickTab(*window_, QStringLiteral("ThumbGrid"));
        int shown = 0;
        for (int i = 0; i < 5; ++i)
            shown += control<QWidget>(*window_, ui::indexed("FRAMEA", i))
                         ->isVisibleTo(control<QWidget>(*window_, QStringLiteral("FrameGRID")));
        QCOMPARE(shown, rowsShown);
        QCOMPARE(control<QScrollBar>(*window_, QStringLiteral("Gridscroll"))->maximum(),
                 scrollMaximum);
        if (entries == 0)
            return;
        QCOMPARE(control<QLabel>(*window_, ui::indexed("MaatLBL", 0))->text(),
                 QStringLiteral("Airline 00"));
        if (entries > 1)
            QCOMPARE(control<QLabel>(*window_, ui::indexed("TypeLBL", 1))->text(),
                     QString()); // a null type shows empty
        QTRY_VERIFY(
            !control<QLabel>(*window_, ui::indexed("Thumb", rowsShown - 1))->pixmap().isNull());
        if (entries == 12) {
            control<QScrollBar>(*window_, QStringLiteral("Gridscroll"))->setValue(7);
            QCOMPARE(control<QLabel>(*window_, ui::indexed("MaatLBL", 0))->text(),
                     QStringLiteral("Airline 07"));
            QCOMPARE(control<QLabel>(*window_, ui::indexed("MaatLBL", 4))->text(),
                     QStringLiteral("Airline 11"));
            QVERIFY(window_->Data1->recordset()->eof()); // left past the last row shown
        }
    }

    void thumbGridTabSwitch()
    {
        open();
        QCOMPARE(window_->TabStrip1->count(), 13);
        window_->CMDTabel->click();
        QCOMPARE(window_->CMDTabel->text(), QStringLiteral("Use &Thumbgrid"));
        QCOMPARE(window_->TabStrip1->count(), 12);
        QCOMPARE(window_->tabIndex(QStringLiteral("Tgrid")), -1);
        window_->CMDTabel->click();
        QCOMPARE(window_->CMDTabel->text(), QStringLiteral("N&ot use Thumbgrid"));
        QCOMPARE(window_->TabStrip1->tabText(5), QStringLiteral("ThumbGrid"));
        QCOMPARE(window_->TabStrip1->tabText(6), QStringLiteral("Refresh Database"));
        QFile settings(shared::ProgramDirectory::dataFilePath(QStringLiteral("slide.ini")));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(),
                 QByteArray("Caption = Not &use Slide Info\r\nCaption2 = N&ot use Thumbgrid\r\n"));
    }

private:
    void open()
    {
        window_ = std::make_unique<Form1>();
        QVERIFY(window_->Form_Load());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void openInEditDetailView()
    {
        open();
        clickTab(*window_, QStringLiteral("Edit Detail View"));
    }

    void closeWindow()
    {
        QVERIFY(window_->close());
        window_.reset();
        db::DbEngine::instance().closeAll();
        QVERIFY(!QFile::exists(catalogue_->lockFilePath()));
    }

    QStringList storedAirlines() const
    {
        const auto stored = catalogue_->open()->openRecordset(catalogue::AllRecordsSource);
        QStringList airlines;
        for (qint64 i = 0; i < stored->recordCount(); ++i)
            airlines << stored->valueAt(i, 0).toString();
        return airlines;
    }

    InstantClock clock_;
    std::unique_ptr<TestCatalogue> catalogue_;
    std::unique_ptr<Form1> window_;
    QString picture_;
};

QTEST_MAIN(EditingTest)
#include "tst_editing.moc"
