// Printing the broken-link list: one printed line per list line on the default printer. Run
// once with the queue "PDF" of the tests' own CUPS server as the default
// (scripts/test-cups.sh), and once with CUPS_SERVER naming a socket nobody listens on.
#include "catalogue/maintenance/adminpanel.h"
#include "catalogue/maintenance/checkjpgform.h"
#include "catalogue/maintenance/verifyform.h"
#include "catalogue/mainwindow/form1.h"
#include "platform/db/dbengine.h"
#include "platform/ui/linelist.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using catalogue::Form1;
using catalogue::Verifyform;

namespace {

// CUPS_SERVER tells the two runs apart by its ending. When it is unset the value is empty, so the
// run counts as one with a printer.
bool withoutPrinter()
{
    return qEnvironmentVariable("CUPS_SERVER").endsWith(QStringLiteral("nobody-listens.sock"));
}

// The "-" makes pdftotext write to standard output. If the tool cannot start or cannot read the
// file, the result is empty, which the polling below takes as "not there yet".
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The run decides which tests apply: the first needs the queue, the last needs a dead socket, and
// the empty list is tested in both. Each test inserts its entries first and then calls
// walkedVerify(), which opens the catalogue.
class LinePrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { fixture_ = std::make_unique<MainWindowFixture>(); }

    // A skipped test never opened the window, hence the question before closing it. The window has
    // to close before its fixture goes.
    void cleanup()
    {
        if (fixture_->isOpen())
            window().close();
        fixture_.reset();
    }

    void printsOneLinePerListLine()
    {
        if (withoutPrinter())
            QSKIP("run without a printer");
        // Without this check the click would send the job to whatever default printer the machine
        // has.
        if (printedJobsFolder().isEmpty() ||
            QPrinterInfo::defaultPrinter().printerName() != QLatin1String("PDF"))
            SKIP_UNLESS_CI("the default printer is not the queue PDF of the tests' own CUPS "
                           "server (scripts/test-cups.sh)");
        // The path is 153 characters long (9 + 60 + 1 + 60 + 23), so that it cannot fit on one
        // printed line.
        const QString longPath = QStringLiteral("/nowhere/") + QString(60, QLatin1Char('x')) +
                                 QStringLiteral("/") + QString(60, QLatin1Char('y')) +
                                 QStringLiteral("/end-of-a-long-path.jpg");
        fixture_->catalogue().insert(
            {{{QStringLiteral("Airline"), QStringLiteral("Martinair")},
              {QStringLiteral("PicLoc"), longPath}},
             {{QStringLiteral("Airline"), QStringLiteral("Transavia")},
              {QStringLiteral("PicLoc"), QStringLiteral("/nowhere/b.jpg")}}});
        Verifyform *verify = walkedVerify();
        // Two broken entries give four lines each: the block header, the path, the airline and a
        // gap.
        QCOMPARE(controlNamed<ui::LineList>(*verify, "List1")->count(), 8);
        const QDir out(printedJobsFolder());
        // Taken before the click, because the new job is recognised as the PDF that is not in this
        // list.
        const QStringList before = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        MessageRecorder messages;
        QSignalSpy jobDone(verify, &Verifyform::printFinished);
        QVERIFY(controlNamed<QPushButton>(*verify, "Command3")->isVisible() &&
                controlNamed<QPushButton>(*verify, "Command3")->isEnabled());
        QVERIFY(click(*verify, "Command3"));
        QVERIFY(jobDone.wait(60000));
        QVERIFY(messages.texts().isEmpty());
        QString file;
        // The end of the job in the program does not mean that the server has written its PDF. The
        // lambda runs again until a new file yields text, so a file still without readable text is
        // not accepted.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QString &name : out.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                    if (!before.contains(name))
                        file = out.filePath(name);
                }
                return !file.isEmpty() && !pdfText(file).trimmed().isEmpty();
            }(),
            60000);
        const QString text = pdfText(file);
        QFile::remove(file);
        // pdftotext cannot read the text of the printed job back (its glyphs have no text
        // map), so the printed lines are compared with each other.
        QStringList printed;
        // Trimming also takes off the indent and the form feed pdftotext puts at a page end, so
        // that equal lines compare equal.
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                printed << line.trimmed();
        }
        // Block 1: the header, the long path wrapped onto two lines or more, the airline.
        // Block 2: the same header, the short path, the airline. Empty list lines print as
        // empty lines and leave no text.
        QVERIFY2(printed.size() >= 7, qPrintable(text));
        // Both headers print alike, so the last line equal to the first one starts block 2. With
        // the long path on two lines there are 7 lines: header 0, path 1 and 2, airline 3, header
        // 4, path 5, airline 6; second is 4, which is 7 - 3.
        const qsizetype second = printed.lastIndexOf(printed.front());
        QCOMPARE(second, printed.size() - 3);
        // A long path left on one line would put the second header at 3.
        QVERIFY2(second >= 4, qPrintable(text));
        QVERIFY(printed[second - 1] != printed[second + 2]); // Martinair, Transavia
        QVERIFY(printed[second + 1].size() < printed[1].size());
    }

    // The entry has no PicLoc, so the walk lists nothing. In the run without a printer this also
    // demands that an empty list raises no printer message.
    void emptyListSendsNoJob()
    {
        fixture_->catalogue().insert({{{QStringLiteral("Airline"), QStringLiteral("KLM")}}});
        Verifyform *verify = walkedVerify();
        QCOMPARE(controlNamed<ui::LineList>(*verify, "List1")->count(), 0);
        MessageRecorder messages;
        QSignalSpy jobDone(verify, &Verifyform::printFinished);
        QVERIFY(click(*verify, "Command3"));
        QVERIFY(!verify->busy());
        QVERIFY(messages.texts().isEmpty());
        // Lets a signal still queued arrive, so that the count of 0 means something.
        QCoreApplication::processEvents();
        QCOMPARE(jobDone.size(), 0);
    }

    void withoutPrinterItSaysSo()
    {
        if (!withoutPrinter())
            QSKIP("run with a printer");
        QVERIFY2(QPrinterInfo::defaultPrinter().isNull(),
                 "a default printer answers: CUPS_SERVER is not set as expected");
        fixture_->catalogue().insert(
            {{{QStringLiteral("Airline"), QStringLiteral("KLM")},
              {QStringLiteral("PicLoc"), QStringLiteral("/nowhere/a.jpg")}}});
        Verifyform *verify = walkedVerify();
        MessageRecorder messages;
        QVERIFY(click(*verify, "Command3"));
        QVERIFY(!verify->busy());
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("No default printer found ")});
        QCOMPARE(messages.messages().front().icon, ui::MessageIcon::Critical);
        QCOMPARE(controlNamed<ui::LineList>(*verify, "List1")->count(),
                 4); // the block, the path, the airline, the gap

        // The unused picture check prints the same way.
        QVERIFY(click(controlNamed<QPushButton>(window(), "Command12")));
        auto *check = window().adminPanel()->checkForm();
        controlNamed<ui::LineList>(*check, "List2")->append({QStringLiteral("/nowhere/a.jpg")});
        QVERIFY(click(*check, "Command1"));
        // The recorder is still the one from the first click, so the second message makes two.
        QCOMPARE(messages.texts().size(), 2);
        QCOMPARE(messages.texts().back(), QStringLiteral("No default printer found "));
    }

private:
    Form1 &window() { return fixture_->window(); }

    // Entries must be inserted before this call, since it opens the catalogue and walks it to the
    // end. Failures go through qFatal, which ends the whole run: QVERIFY returns without a value
    // and so does not fit a function that returns a pointer.
    Verifyform *walkedVerify()
    {
        if (!fixture_->open())
            qFatal("the catalogue did not load");
        clickTab(window(), QStringLiteral("Detail View"));
        if (!click(controlNamed<QPushButton>(window(), "Command13")) ||
            !click(controlNamed<QPushButton>(window(), "Command10")))
            qFatal("the admin tools could not be reached");
        Verifyform *verify = window().adminPanel()->verifyForm();
        // Connected before the click, so that a quick end of the walk is not missed.
        QSignalSpy walked(verify, &Verifyform::walkFinished);
        if (!click(*verify, "Command1"))
            qFatal("the walk could not be started");
        if (!walked.wait(30000))
            qFatal("the walk did not finish");
        return verify;
    }

    std::unique_ptr<MainWindowFixture> fixture_;
};

QTEST_MAIN(LinePrintingTest)
#include "tst_lineprinting.moc"
