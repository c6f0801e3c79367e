// Without a default printer: the preview still opens, Print says so and the preview stays.
// Run with CUPS_SERVER naming a socket nobody listens on.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/reports/printpanel.h"
#include "catalogue/store/globals.h"
#include "platform/report/reportpreview.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/uitesting.h"

#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using catalogue::Form1;

// Runs the whole path from the main window's Print Screen tab to a preview's Print button, in a
// process where Qt must find no default printer.
class NoPrinterTest : public QObject
{
    Q_OBJECT

private slots:
    void printWithoutDefaultPrinter()
    {
        // Checks the premise first: the message compared further down is expected only while no
        // default printer answers.
        QVERIFY2(QPrinterInfo::defaultPrinter().isNull(),
                 "a default printer answers: CUPS_SERVER is not set as expected");
        TestCatalogue catalogue;
        useAsProgramDirectory(catalogue);
        catalogue.insert({{{QStringLiteral("Airline"), QStringLiteral("KLM")}}});
        const InstantClock clock;
        Form1 window(clock);
        QVERIFY(window.Form_Load());
        clickTab(window, QStringLiteral("Print Screen"));
        QVERIFY(click(printOption(window, 0)));
        QVERIFY(click(window, "Command9"));
        QCOMPARE(window.printPanel()->previews().size(), std::size_t(1));
        report::ReportPreview *preview = window.printPanel()->previews().front();
        // Layout goes on after the click returns, so the page count is read once busy() has turned
        // false.
        QTRY_VERIFY(!preview->busy());
        QCOMPARE(preview->pageCount(), 1);

        // The recorder is made once the preview is up, so the exact comparison of its texts covers
        // the Print click alone.
        MessageRecorder messages;
        auto *print = preview->findChild<QPushButton *>(QStringLiteral("print"));
        // findChild() gives null for an unknown name, so the pointer is tested before mouseClick()
        // uses it.
        QVERIFY(print && print->isVisible() && print->isEnabled());
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("No default printer found ")});
        QCOMPARE(messages.messages().front().title, QStringLiteral("Print"));
        QCOMPARE(messages.messages().front().icon, ui::MessageIcon::Critical);
        QVERIFY(preview->isVisible());
        window.close();
    }
};

QTEST_MAIN(NoPrinterTest)
#include "tst_noprinter.moc"
