// Every window of the catalogue, opened as a user opens it, names each control and picture it
// shows, so that a screen reader can say what has the focus.
#include "catalogue/mainwindow/form1.h"
#include "platform/ui/filedialog.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/uitesting.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>

class AccessibleNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("steps");   // separated by spaces
        QTest::addColumn<bool>("opensModal"); // the last step opens a dialog that waits

        QTest::newRow("Main View") << "Main View"
                                   << "" << false;
        QTest::newRow("Edit Main View") << "Edit Main View"
                                        << "" << false;
        QTest::newRow("Detail View, admin tools") << "Detail View"
                                                  << "Form1/Command13" << false;
        QTest::newRow("Edit Detail View") << "Edit Detail View"
                                          << "" << false;
        QTest::newRow("ThumbGrid") << "ThumbGrid"
                                   << "" << false;
        QTest::newRow("Print Screen") << "Print Screen"
                                      << "" << false;
        QTest::newRow("report preview") << "Print Screen"
                                        << "Form1/Option1(0) Form1/Command9" << false;
        QTest::newRow("Stats") << "Stats"
                               << "Form1/ChartCMD" << false;
        QTest::newRow("About") << "About"
                               << "" << false;
        QTest::newRow("Web") << "Web"
                             << "" << false;
        QTest::newRow("search") << "Search View"
                                << "" << false;
        QTest::newRow("query builder") << "Search View"
                                       << "Search/Command3" << false;
        QTest::newRow("order") << "Main View"
                               << "Form1/OrderBy" << false;
        QTest::newRow("goto") << "Detail View"
                              << "Form1/GotoCMD" << false;
        QTest::newRow("picture viewer") << "Detail View"
                                        << "Form1/imgPicture" << false;
        QTest::newRow("thumbnails") << "Detail View"
                                    << "Form1/Command8" << false;
        QTest::newRow("info") << "Detail View"
                              << "Form1/Infocommand" << false;
        QTest::newRow("broken links") << "Detail View"
                                      << "Form1/Command13 Form1/Command10" << false;
        QTest::newRow("check JPG") << "Detail View"
                                   << "Form1/Command13 Form1/Command12" << false;
        QTest::newRow("clean-up") << "Detail View"
                                  << "Form1/Command13 Form1/Command11" << false;
        QTest::newRow("calendar") << "Edit Detail View"
                                  << "Form1/Datecmd" << true;
        QTest::newRow("copy select") << "Edit Detail View"
                                     << "Form1/CMDCopySel" << true;
        QTest::newRow("add pictures") << "Edit Detail View"
                                      << "Form1/AddPicturesCMD" << false;
        QTest::newRow("write picture metadata") << "Main View"
                                                << "Form1/writeMetadata" << true;
    }

    void everyControlIsNamed()
    {
        QFETCH(QString, tab);
        QFETCH(QString, steps);
        QFETCH(bool, opensModal);
        MainWindowFixture fixture;
        QList<QVariantMap> entries;
        // Ten entries, each with a picture file of its own, p0.jpg to p9.jpg, so that the views
        // that show several entries have pictures to name.
        for (int i = 0; i < 10; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            entries.append({{QStringLiteral("Airline"), QStringLiteral("KLM")},
                            {QStringLiteral("PicLoc"), addPictureFile(fixture.catalogue(), name)},
                            {QStringLiteral("Pic"), QStringLiteral("x")}});
        }
        fixture.catalogue().insert(entries);
        // The recorder has to exist before the window opens, so that a message raised during
        // loading is also caught by the comparison at the end.
        const MessageRecorder messages;
        QVERIFY(fixture.openShown());
        clickTab(fixture.window(), tab);
        const QString folder = fixture.catalogue().directory();
        // A step that asks for a folder gets the catalogue's own folder at once instead of waiting
        // for a user. The lambda holds a copy of the path.
        ui::FileDialogs::setFolderResponder([folder](const QString &) { return folder; });
        QStringList unnamed;
        // The handler is set before the steps run, because the step that opens a waiting dialog
        // does not return until the dialog closes. Names must be collected inside it, while the
        // dialog is still up.
        if (opensModal) {
            whenModalShown([&](QWidget *dialog) {
                unnamed = unnamedControls();
                dialog->close();
            });
        }
        // SkipEmptyParts keeps an empty part from reaching act() as a step without a window, which
        // would fail the row.
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(act(step), qPrintable(step));
        // Names are collected only after pictures and background work have finished, so that
        // controls which appear late are counted as well.
        QVERIFY(waitForPictures(fixture.window()));
        QVERIFY(finishBackgroundWork());
        if (!opensModal)
            unnamed = unnamedControls();
        ui::FileDialogs::setFolderResponder({});
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }

    void seenBeforeSaysWhatItShows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("link");
        QTest::newRow("new") << "G-NEW1"
                             << "Not seen before" << false;
        QTest::newRow("once") << "PH-BUA"
                              << "Seen once \u2014 last 2-3-2004, Schiphol, KLM" << false;
        QTest::newRow("twice") << "ph kza"
                               << "Seen 2 times \u2014 last 5-6-2007, Rome, Alitalia" << true;
    }

    // While a new entry is typed, the line under the registration is heard as it reads, and
    // as a link when it leads to the list; the window stays fully named meanwhile.
    void seenBeforeSaysWhatItShows()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, link);
        MainWindowFixture fixture;
        const auto sighting = [](const char *airline, const char *registration,
                                 const char *location, const char *date) {
            return QVariantMap{{QStringLiteral("Airline"), QString::fromUtf8(airline)},
                               {QStringLiteral("Registration"), QString::fromUtf8(registration)},
                               {QStringLiteral("Location"), QString::fromUtf8(location)},
                               {QStringLiteral("DateM"), QString::fromUtf8(date)}};
        };
        fixture.catalogue().insert({sighting("KLM", "PH-BUA", "Schiphol", "2-3-2004"),
                                    sighting("KLM", "PH-KZA", "Schiphol", "1-1-2001"),
                                    sighting("Alitalia", "PHKZA", "Rome", "5-6-2007")});
        QVERIFY(fixture.openShown());
        clickTab(fixture.window(), QStringLiteral("Edit Detail View"));
        QVERIFY(click(fixture.window(), "Command5"));
        QLineEdit *registration = detailBox(fixture.window(), 3);
        registration->setFocus();
        QTest::keyClicks(registration, typed);
        QTest::keyClick(registration, Qt::Key_Tab);

        auto *line = controlNamed<QLabel>(fixture.window(), "SeenBefore");
        QVERIFY(line->isVisible());
        QCOMPARE(QTextDocumentFragment::fromHtml(line->text()).toPlainText(), shown);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(line);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), shown);
        QCOMPARE(face->role(), link ? QAccessible::Link : QAccessible::StaticText);
        QStringList unnamed = unnamedControls();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        QAccessibleActionInterface *actions = face->actionInterface();
        QCOMPARE(actions &&
                     actions->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 link);
        if (link) { // pressed as a screen reader presses it
            actions->doAction(QAccessibleActionInterface::pressAction());
            auto *list = fixture.window().findChild<QWidget *>(QStringLiteral("SightingsForm"));
            QVERIFY(list && list->isVisible());
            unnamed = unnamedControls();
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        }
    }

    // The CSV import window, on a file whose columns need choosing, after a check that found
    // bad lines: every control it can show is on screen.
    void csvImportIsNamed()
    {
        MainWindowFixture fixture;
        const QString path =
            QDir(fixture.catalogue().directory()).filePath(QStringLiteral("a.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The header has two columns and the last line a single field, which gives the check a bad
        // line to list.
        file.write("Reg,Airline\r\nPH-BUA,KLM\r\nbroken\r\n");
        file.close();
        const MessageRecorder messages;
        QVERIFY(fixture.openShown());
        ui::FileDialogs::setResponder([path](const QStringList &) { return path; });
        QStringList unnamed;
        bool listShown = false;
        // A failed check inside this handler would leave the dialog open and act() waiting. The
        // result is therefore kept in listShown, the dialog is closed in either case, and the
        // check follows once act() has returned.
        whenModalShown([&](QWidget *dialog) {
            auto *importButton = dialog->findChild<QPushButton *>(QStringLiteral("importButton"));
            // The problem list appears some time after the click, so the names are read once it is
            // visible or the wait has run out.
            listShown =
                click(importButton) && QTest::qWaitFor([dialog] {
                    return dialog->findChild<QWidget *>(QStringLiteral("problemList"))->isVisible();
                });
            unnamed = unnamedControls();
            dialog->close();
        });
        QVERIFY(act(QStringLiteral("Form1/importCsv")));
        QVERIFY(listShown);
        ui::FileDialogs::setResponder({});
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "tst_accessiblenames.moc"
