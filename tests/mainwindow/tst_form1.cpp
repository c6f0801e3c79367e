// The main window driven through its widgets: loading, views, navigation, the picture
// preview with the Pic mark, the slide panel and its settings file.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/mainwindow/slidesettings.h"
#include "catalogue/store/globals.h"
#include "catalogue/store/photorecord.h"
#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "shared/programdirectory.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/uitesting.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using catalogue::Form1;

namespace {

QVariantMap entry(const QString &airline, const QString &registration, const QVariant &picLoc = {},
                  const QVariant &pic = {})
{
    return {{QStringLiteral("Airline"), airline},
            {QStringLiteral("Country"), QStringLiteral("Netherlands")},
            {QStringLiteral("Type"), QStringLiteral("Fokker 100")},
            {QStringLiteral("Registration"), registration},
            {QStringLiteral("PicLoc"), picLoc},
            {QStringLiteral("Pic"), pic},
            {QStringLiteral("SlideBox"), QStringLiteral("4")}};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        catalogue_ = std::make_unique<TestCatalogue>();
        useAsProgramDirectory(*catalogue_);
        picture_ = addPictureFile(*catalogue_, QStringLiteral("ph-bua.jpg"));
        catalogue::globals().CurrentRecordNo = 0;
    }

    void cleanup()
    {
        window_.reset();
        db::DbEngine::instance().closeAll();
        catalogue_.reset();
    }

    void loadingCounts_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("linked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("linkedLabel");
        QTest::newRow("empty table") << 0 << 0 << "Skyfolio - Total Records 0"
                                     << ""; // source stays the table
        QTest::newRow("no linked pictures") << 3 << 0 << "Skyfolio - Total Records 3"
                                            << "";
        QTest::newRow("some linked") << 4 << 2 << "Skyfolio - Total Records 4"
                                     << "Total pictures linked on Load:2";
    }

    void loadingCounts()
    {
        QFETCH(int, entries);
        QFETCH(int, linked);
        QFETCH(QString, title);
        QFETCH(QString, linkedLabel);
        QList<QVariantMap> rows;
        for (int i = 0; i < entries; ++i)
            rows << entry(QStringLiteral("KLM"), QStringLiteral("PH-%1").arg(i),
                          i < linked ? QVariant(picture_) : QVariant(),
                          i < linked ? QVariant(QStringLiteral("x")) : QVariant());
        catalogue_->insert(rows);
        open();
        QCOMPARE(window_->windowTitle(), title);
        QCOMPARE(window_->Label8->text(), QString::number(entries));
        QCOMPARE(window_->Label11->text(), linkedLabel);
        QCOMPARE(window_->Data1->recordSource(),
                 entries ? catalogue::AllRecordsSource : QStringLiteral("SPOTLOG"));
        QCOMPARE(clock_.pauses().mid(pausesBefore_),
                 QList<std::chrono::milliseconds>{std::chrono::seconds(2)});
        QVERIFY(window_->DBGrid1->isVisibleTo(window_.get()));
        for (QWidget *panel : {window_->Frame1, window_->Frame4, window_->Frame6,
                               control<QWidget>(*window_, QStringLiteral("FrameGRID"))})
            QVERIFY(!panel->isVisibleTo(window_.get()));
        QCOMPARE(window_->TabStrip1->currentIndex(), 0);
        QCOMPARE(window_->TabStrip1->count(), 13);
        QVERIFY(!window_->Delete->isEnabled() && window_->popupgot->isEnabled() &&
                !window_->popupgoto->isEnabled());
    }

    void views_data()
    {
        QTest::addColumn<QString>("tab");
        // DBGrid1 Frame1 Frame2 Frame3 Frame4 Frame6 Frame8 Frame9 GotoCMD(enabled) FrameGRID
        QTest::addColumn<QString>("states");
        QTest::newRow("Main View") << "Main View"
                                   << "TFFFFFFFFF";
        QTest::newRow("Edit Main View") << "Edit Main View"
                                        << "TFFFFFFFFF";
        QTest::newRow("Detail View") << "Detail View"
                                     << "FTFFFFFFTF";
        QTest::newRow("Edit Detail View") << "Edit Detail View"
                                          << "FTTFFFFFTF";
        QTest::newRow("Search View") << "Search View"
                                     << "TFFFFFFFFF";
        QTest::newRow("ThumbGrid") << "ThumbGrid"
                                   << "FTFFFFTFFT";
        QTest::newRow("Print Screen") << "Print Screen"
                                      << "FTFFFTFFFF";
        QTest::newRow("Stats") << "Stats"
                               << "FTFFFFTFFF";
        QTest::newRow("Web") << "Web"
                             << "FTFTTFFFFF";
    }

    void views()
    {
        QFETCH(QString, tab);
        QFETCH(QString, states);
        catalogue_->insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"))});
        open();
        clickTab(*window_, tab);
        const QList<QWidget *> panels = {window_->DBGrid1, window_->Frame1, window_->Frame2,
                                         window_->Frame3,  window_->Frame4, window_->Frame6,
                                         window_->Frame8,  window_->Frame9};
        for (int i = 0; i < panels.size(); ++i)
            QVERIFY2(panels[i]->isVisibleTo(window_.get()) == (states[i] == QLatin1Char('T')),
                     qPrintable(panels[i]->objectName()));
        QCOMPARE(window_->GotoCMD->isEnabled(), states[8] == QLatin1Char('T'));
        QCOMPARE(
            control<QWidget>(*window_, QStringLiteral("FrameGRID"))->isVisibleTo(window_.get()),
            states[9] == QLatin1Char('T'));
    }

    void popupEntriesByView_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("enabled"); // Delete, popupgot, popupgoto
        QTest::newRow("Main View") << "Main View"
                                   << "FTF";
        QTest::newRow("Edit Main View") << "Edit Main View"
                                        << "TFT";
        QTest::newRow("Search View") << "Search View"
                                     << "FFT";
    }

    void popupEntriesByView()
    {
        QFETCH(QString, tab);
        QFETCH(QString, enabled);
        open();
        clickTab(*window_, QStringLiteral("Edit Main View"));
        clickTab(*window_, tab);
        QCOMPARE(window_->Delete->isEnabled(), enabled[0] == QLatin1Char('T'));
        QCOMPARE(window_->popupgot->isEnabled(), enabled[1] == QLatin1Char('T'));
        QCOMPARE(window_->popupgoto->isEnabled(), enabled[2] == QLatin1Char('T'));
    }

    void detailViewsOverEmptySourceStayDisabled()
    {
        open();
        clickTab(*window_, QStringLiteral("Edit Detail View"));
        QVERIFY(!window_->txtFields[0]->isEnabled());
        QVERIFY(!window_->Text1[0]->isEnabled());
        QVERIFY(!window_->Command1->isEnabled());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Skyfolio - Total Records 0"));
    }

    void navigation()
    {
        catalogue_->insert({entry(QStringLiteral("Alitalia"), QStringLiteral("I-DAWA")),
                            entry(QStringLiteral("Braathens"), QStringLiteral("LN-SUA")),
                            entry(QStringLiteral("Condor"), QStringLiteral("D-ABNA")),
                            entry(QStringLiteral("Delta"), QStringLiteral("N101DA"))});
        open();
        clickTab(*window_, QStringLiteral("Edit Detail View"));
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 1 of 4"));
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Alitalia"));

        QTest::mouseClick(window_->Command2, Qt::LeftButton); // Previous at the first stays
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 1 of 4"));
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Alitalia"));

        QTest::mouseClick(window_->Command3, Qt::LeftButton);
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 4 of 4"));
        QTest::mouseClick(window_->Command1, Qt::LeftButton); // Next at the last stays
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 4 of 4"));
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Delta"));
        QTest::mouseClick(window_->Command2, Qt::LeftButton);
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 3 of 4"));
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Condor"));

        QTest::mouseClick(window_->Command4, Qt::LeftButton);
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 1 of 4"));

        // A row chosen in the grid moves the entry but not the counter.
        window_->DBGrid1->setCurrentIndex(window_->DBGrid1->model()->index(2, 0));
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Condor"));
        QTest::mouseClick(window_->Command1, Qt::LeftButton);
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Delta"));
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 2 of 4"));
    }

    void navigationOnEmptySourceDoesNothing()
    {
        open();
        window_->Labelout->setText(QStringLiteral("as before"));
        for (QPushButton *b :
             {window_->Command1, window_->Command2, window_->Command3, window_->Command4})
            b->click();
        QCOMPARE(window_->Labelout->text(), QStringLiteral("as before"));
    }

    void goToDetailViewKeepsTheGridRow()
    {
        catalogue_->insert({entry(QStringLiteral("Alitalia"), QStringLiteral("I-DAWA")),
                            entry(QStringLiteral("Condor"), QStringLiteral("D-ABNA"))});
        open();
        window_->DBGrid1->setCurrentIndex(window_->DBGrid1->model()->index(1, 0));
        window_->popupgot->trigger();
        QCOMPARE(window_->TabStrip1->tabText(window_->TabStrip1->currentIndex()),
                 QStringLiteral("Detail View"));
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Condor"));
        QCOMPARE(window_->Labelout->text(), QStringLiteral("Record 1 of 2"));
        QCOMPARE(window_->KeepPosition, 0);
        clickTab(*window_, QStringLiteral("Main View"));
        clickTab(*window_, QStringLiteral("Detail View")); // through the tab: the first entry
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Alitalia"));
    }

    void rightClickChoosesTheClickedEntry()
    {
        catalogue_->insert({entry(QStringLiteral("Alitalia"), QStringLiteral("I-DAWA")),
                            entry(QStringLiteral("Braathens"), QStringLiteral("LN-SUA")),
                            entry(QStringLiteral("Condor"), QStringLiteral("D-ABNA"))});
        open();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const QRect third = window_->DBGrid1->visualRect(window_->DBGrid1->model()->index(2, 0));
        emit window_->DBGrid1->customContextMenuRequested(third.center());
        QVERIFY(window_->Popup->isVisible());
        window_->Popup->close();
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Condor"));
        window_->popupgot->trigger();
        QCOMPARE(window_->txtFields[0]->text(), QStringLiteral("Condor"));
    }

    void pictureAndPicMark_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shownPath");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("existing picture") << "PICTURE"
                                          << "PICTURE"
                                          << "x" << false;
        QTest::newRow("missing file") << "/nowhere/ph-bua.jpg"
                                      << "/nowhere/ph-bua.jpg"
                                      << "" << true;
        QTest::newRow("unfinished choice") << "*.jpg"
                                           << ""
                                           << "" << true;
        QTest::newRow("a folder") << "FOLDER"
                                  << "FOLDER"
                                  << "" << true;
        QTest::newRow("not a picture") << "TEXTFILE"
                                       << "TEXTFILE"
                                       << "x" << true;
    }

    void pictureAndPicMark()
    {
        QFETCH(QString, path);
        QFETCH(QString, shownPath);
        QFETCH(QString, mark);
        QFETCH(bool, placeholder);
        const QString textFile =
            QDir(catalogue_->directory()).filePath(QStringLiteral("notes.jpg"));
        QFile notes(textFile);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        const auto resolve = [&](QString p) {
            return p.replace(QStringLiteral("PICTURE"), picture_)
                .replace(QStringLiteral("FOLDER"), catalogue_->directory())
                .replace(QStringLiteral("TEXTFILE"), textFile);
        };
        // A wide picture of our own, to tell it from the placeholder.
        QImage wide(400, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(picture_, "JPG"));

        catalogue_->insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"), resolve(path),
                                  QStringLiteral("x"))});
        open();
        clickTab(*window_, QStringLiteral("Edit Detail View"));
        QCOMPARE(window_->txtFields[7]->text(), resolve(shownPath));
        QCOMPARE(window_->txtFields[8]->text(), mark);
        QVERIFY(waitForPictures(*window_)); // the preview is decoded off the window's thread
        const QImage shown = window_->imgPicture->pixmap().toImage();
        const bool isRed = qRed(shown.pixel(shown.width() / 2, shown.height() / 2)) > 200 &&
                           qGreen(shown.pixel(shown.width() / 2, shown.height() / 2)) < 60;
        QCOMPARE(!isRed, placeholder);
        QVERIFY(!shown.isNull());
    }

    void markIsStoredWithTheEntry()
    {
        catalogue_->insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"),
                                  QStringLiteral("*.jpg"), QStringLiteral("x")),
                            entry(QStringLiteral("Martinair"), QStringLiteral("PH-MCP"))});
        open();
        clickTab(*window_, QStringLiteral("Edit Detail View"));
        QTest::mouseClick(window_->Command1, Qt::LeftButton);
        const auto stored = catalogue_->open()->openRecordset(
            QStringLiteral("select * from spotlog where Airline = 'KLM'"));
        QVERIFY(!stored->value(QStringLiteral("PicLoc")).isValid());
        QVERIFY(!stored->value(QStringLiteral("Pic")).isValid());
    }

    void slideSettingsAreRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("useCaption");
        QTest::addColumn<bool>("slideInfoShown");
        QTest::addColumn<int>("tabs");
        QTest::newRow("no file") << QByteArray() << "Not &use Slide Info" << true << 13;
        QTest::newRow("both in use")
            << QByteArray("Caption = Not &use Slide Info\r\nCaption2 = N&ot use Thumbgrid\r\n")
            << "Not &use Slide Info" << true << 13;
        QTest::newRow("panel hidden")
            << QByteArray("Caption = &Use Slide Info\r\n") << "&Use Slide Info" << false << 13;
        QTest::newRow("grid off") << QByteArray("Caption2 = Use &Thumbgrid\r\n")
                                  << "Not &use Slide Info" << true << 12;
        QTest::newRow("blanks and LF only")
            << QByteArray("  Caption=&Use Slide Info  \nCaption2   =   Use &Thumbgrid\n")
            << "&Use Slide Info" << false << 12;
        QTest::newRow("key in other case ignored")
            << QByteArray("caption = &Use Slide Info\r\n") << "Not &use Slide Info" << true << 13;
        QTest::newRow("unexpected value")
            << QByteArray("Caption = Maybe\r\n") << "Maybe" << false << 13;
        QTest::newRow("line without equals repeats")
            << QByteArray("Caption2 = Use &Thumbgrid\r\nnonsense\r\n") << "Not &use Slide Info"
            << true << 12;
    }

    void slideSettingsAreRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, useCaption);
        QFETCH(bool, slideInfoShown);
        QFETCH(int, tabs);
        if (!file.isNull())
            writeSettingsFile(file);
        open();
        QCOMPARE(window_->Usebutton->text(), useCaption);
        QCOMPARE(window_->SlideInfo->isVisibleTo(window_->Frame1), slideInfoShown);
        QCOMPARE(window_->TabStrip1->count(), tabs);
        QCOMPARE(window_->TabStrip1->tabText(0), QStringLiteral("Main View"));
        if (tabs == 13)
            QCOMPARE(window_->TabStrip1->tabText(5), QStringLiteral("ThumbGrid"));
        QCOMPARE(window_->TabStrip1->currentIndex(), 0);
    }

    void slidePanelSwitchWritesTheFile()
    {
        writeSettingsFile("Caption = Maybe\r\nCaption2 = Use &Thumbgrid\r\nextra = 1\r\n");
        open();
        QTest::mouseClick(window_->Usebutton, Qt::LeftButton);
        QCOMPARE(window_->Usebutton->text(), QStringLiteral("Not &use Slide Info"));
        QVERIFY(window_->SlideInfo->isVisibleTo(window_->Frame1));
        QCOMPARE(fileBytes(settingsPath()),
                 QByteArray("Caption = Not &use Slide Info\r\nCaption2 = Use &Thumbgrid\r\n"));
        QTest::mouseClick(window_->Usebutton, Qt::LeftButton);
        QCOMPARE(window_->Usebutton->text(), QStringLiteral("&Use Slide Info"));
        QVERIFY(!window_->SlideInfo->isVisibleTo(window_->Frame1));
        QCOMPARE(fileBytes(settingsPath()),
                 QByteArray("Caption = &Use Slide Info\r\nCaption2 = Use &Thumbgrid\r\n"));
    }

    void slidePanelSwitchThatCannotWrite()
    {
        open();
        QVERIFY(QDir().mkpath(settingsPath())); // a folder in the file's place cannot be written
        MessageRecorder recorder;
        QTest::mouseClick(window_->Usebutton, Qt::LeftButton);
        QCOMPARE(recorder.messages().size(), 1);
        QVERIFY(recorder.texts().first().contains(QStringLiteral("slide.ini")));
        QCOMPARE(window_->Usebutton->text(), QStringLiteral("Not &use Slide Info"));
        QVERIFY(window_->SlideInfo->isVisibleTo(window_->Frame1));
    }

    void help()
    {
        open();
        QFile::remove(shared::ProgramDirectory::resourceFilePath(QStringLiteral("Skyfolio.hlp")));
        MessageRecorder recorder;
        clickTab(*window_, QStringLiteral("Help"));
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Help FILE not found, please reinstall")});
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Skyfolio Helpfile"));
        QCOMPARE(recorder.messages().first().icon, ui::MessageIcon::Critical);
    }

    void printScreenBlink()
    {
        open();
        clickTab(*window_, QStringLiteral("Print Screen"));
        QVERIFY(window_->Timer1->isActive());
        QList<bool> seen;
        while (window_->Timer1->isActive() && seen.size() < 20) {
            window_->Timer1_Timer();
            seen << window_->CapsLock->isVisibleTo(window_->Frame6);
        }
        QCOMPARE(seen.size(), 12); // eleven changes, then it stays
        QVERIFY(seen.last());
        for (int i = 1; i < 11; ++i)
            QVERIFY(seen[i] != seen[i - 1]);
        clickTab(*window_, QStringLiteral("Print Screen"));
        QCOMPARE(window_->BlinkCount, 1);
    }

    void closingReleasesTheCatalogue()
    {
        catalogue_->insert({entry(QStringLiteral("KLM"), QStringLiteral("PH-BUA"))});
        open();
        clickTab(*window_, QStringLiteral("Edit Detail View"));
        QVERIFY(QFile::exists(catalogue_->lockFilePath()));
        window_->txtFields[1]->setText(QStringLiteral("Nederland"));
        QVERIFY(window_->close());
        QVERIFY(!QFile::exists(catalogue_->lockFilePath()));
        const auto stored = catalogue_->open()->openRecordset(QStringLiteral("spotlog"));
        QCOMPARE(stored->value(QStringLiteral("Country")).toString(), QStringLiteral("Nederland"));
    }

    void exitProgramTabCloses()
    {
        open();
        window_->show();
        clickTab(*window_, QStringLiteral("Exit Program"));
        QVERIFY(!window_->isVisible());
        QVERIFY(!QFile::exists(catalogue_->lockFilePath()));
    }

private:
    void open()
    {
        pausesBefore_ = clock_.pauses().size();
        window_ = std::make_unique<Form1>();
        QVERIFY(window_->Form_Load());
    }

    QString settingsPath() const
    {
        return shared::ProgramDirectory::dataFilePath(QStringLiteral("slide.ini"));
    }

    void writeSettingsFile(const QByteArray &bytes)
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    InstantClock clock_;
    std::unique_ptr<TestCatalogue> catalogue_;
    std::unique_ptr<Form1> window_;
    QString picture_;
    qsizetype pausesBefore_ = 0;
};

QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
