// Printing through CUPS to the queue "PDF" of the tests' own server, and saving as PDF,
// checked with the poppler tools. Printing skips when no such queue answers
// (scripts/test-cups.sh sets it up), and fails so under CI.
#include "catalogue/mainwindow/form1.h"
#include "catalogue/reports/printpanel.h"
#include "catalogue/store/globals.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/filedialog.h"
#include "tests/support/mainwindowtesting.h"
#include "tests/support/testcatalogue.h"
#include "tests/support/tmpfs.h"
#include "tests/support/uitesting.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using catalogue::Form1;
using report::ReportPreview;

namespace {

// Returns what the program wrote to standard output, waiting up to 60 seconds. A program that
// cannot start, or one that prints nothing, gives an empty string; exit code and error output are
// not looked at.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Cuts the number out of the pdfinfo report: from "Pages: 12" and the lines after it, the first
// section() keeps what follows the label, the second the rest of that line, and toInt() gives 12.
// Without the label the result is 0, which printThroughCups() uses to wait for a complete file.
int pdfPages(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    return info.section(QStringLiteral("Pages:"), 1)
        .section(QLatin1Char('\n'), 0, 0)
        .trimmed()
        .toInt();
}

QString pdfText(const QString &path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QStringList pdfFiles(const QDir &directory)
{
    return directory.entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

} // namespace

class PrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        catalogue_ = std::make_unique<TestCatalogue>();
        useAsProgramDirectory(*catalogue_);
        QList<QVariantMap> entries;
        // Four digits padded with zeros, so 7 becomes Airline0007; the first and last names, 0000
        // and 0399, are the ones saveAsPdf() looks for.
        for (int i = 0; i < 400; ++i)
            entries << QVariantMap{{QStringLiteral("Airline"),
                                    QStringLiteral("Airline%1").arg(i, 4, 10, QLatin1Char('0'))},
                                   {QStringLiteral("Info"), QStringLiteral("remark")}};
        catalogue_->insert(entries);
        window_ = std::make_unique<Form1>(clock_);
        QVERIFY(window_->Form_Load());
        clickTab(*window_, QStringLiteral("Print Screen"));
    }

    void cleanup()
    {
        // Both responders are static and would outlive this case, so empty functions replace them
        // before the next one.
        ReportPreview::setPrintResponder({});
        ui::FileDialogs::setSaveResponder({});
        window_->close();
        window_.reset();
    }

    void printThroughCups()
    {
        if (printedJobsFolder().isEmpty() ||
            QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull())
            SKIP_UNLESS_CI(
                "no CUPS server of the tests' own with its queue PDF (scripts/test-cups.sh)");
        ReportPreview *preview = openPreview(0);
        QVERIFY(preview);
        const QDir out(printedJobsFolder());
        // Taken before the click, so that newFile() can tell the printed job from files already in
        // the folder.
        const QStringList before = pdfFiles(out);
        // Takes the place of the user's choice: it names the queue and returns true to go ahead.
        ReportPreview::setPrintResponder([](QPrinter &printer) {
            printer.setPrinterName(QStringLiteral("PDF"));
            return true;
        });
        QVERIFY(click(preview->findChild<QPushButton *>(QStringLiteral("print"))));
        QTRY_VERIFY(!preview->busy());
        QString printed;
        // The preview is done once the job is handed over, while the server writes the file later.
        // A page count above 0 also keeps a half-written file from passing.
        QTRY_VERIFY_WITH_TIMEOUT(
            (printed = newFile(out, before)).size() > 0 && pdfPages(printed) > 0, 60000);
        // pdftotext cannot read the text of the printed job back (its glyphs have no text
        // map), so its pages and title are what is compared.
        const int pages = pdfPages(printed);
        const QString info = run(QStringLiteral("pdfinfo"), {printed});
        // Removed before the comparisons, because a failed one returns at once and would leave the
        // file behind.
        QFile::remove(printed);
        QCOMPARE(pages, preview->pageCount());
        QVERIFY(info.contains(QStringLiteral("Preview Print")));
    }

    void saveAsPdf()
    {
        ReportPreview *preview = openPreview(0);
        QVERIFY(preview);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("report.pdf"));
        ui::FileDialogs::setSaveResponder([path](const QStringList &) { return path; });
        QVERIFY(click(preview->findChild<QPushButton *>(QStringLiteral("pdf"))));
        QTRY_VERIFY(!preview->busy());
        QCOMPARE(pdfPages(path), preview->pageCount());
        const QString text = pdfText(path);
        // The first and the last of the 400 entries show that neither end of the list was lost.
        QVERIFY(text.contains(QStringLiteral("Airline0000")));
        QVERIFY(text.contains(QStringLiteral("Airline0399")));
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("report.pdf")});
    }

    void cancelledExportKeepsExistingFile()
    {
        ReportPreview *preview = openPreview(6); // the detail layout: many pages
        QVERIFY(preview);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("report.pdf"));
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        ui::FileDialogs::setSaveResponder([path](const QStringList &) { return path; });
        QVERIFY(click(preview->findChild<QPushButton *>(QStringLiteral("pdf"))));
        // Clicked without waiting for busy() to end, as the cancel has to meet a running export.
        QVERIFY(click(preview->findChild<QPushButton *>(QStringLiteral("cancel"))));
        QTRY_VERIFY(!preview->busy());
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("old"));
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("report.pdf")});
    }

    // On a full disk the save says why, and leaves the file that was there and no other.
    void pdfOnAFullDiskSaysWhy()
    {
        ReportPreview *preview = openPreview(0);
        QVERIFY(preview);
        Tmpfs disk(QStringLiteral("8k"));
        SKIP_WITHOUT(disk);
        const QDir folder(disk.path());
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        for (const auto &[name, content] :
             {std::pair{path, QByteArray("old")},
              std::pair{folder.filePath(QStringLiteral("filler")), QByteArray(4096, 'x')}}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        ui::FileDialogs::setSaveResponder([path](const QStringList &) { return path; });
        MessageRecorder messages;
        QVERIFY(click(preview->findChild<QPushButton *>(QStringLiteral("pdf"))));
        QTRY_VERIFY(!preview->busy());
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().first().contains(
                     QStringLiteral("%1 cannot be written: No space left on device").arg(path)),
                 qPrintable(messages.texts().first()));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("filler"), QStringLiteral("report.pdf")}));
    }

private:
    // Chooses a layout, prints and waits up to 60 seconds for the newest preview to finish.
    // Returns null when a step fails; the QVERIFY macros cannot be used here, as they return
    // without a value.
    ReportPreview *openPreview(int option)
    {
        MessageRecorder messages; // the detail layout's paper warning
        if (!click(printOption(*window_, option)) || !click(*window_, "Command9"))
            return nullptr;
        const auto &previews = window_->printPanel()->previews();
        ReportPreview *preview = previews.empty() ? nullptr : previews.back().data();
        if (!preview || !QTest::qWaitFor([preview] { return !preview->busy(); }, 60000))
            return nullptr;
        return preview;
    }

    // Compares by name: the first PDF not in the earlier list, or an empty string while there is
    // none.
    static QString newFile(const QDir &out, const QStringList &before)
    {
        for (const QString &name : pdfFiles(out)) {
            if (!before.contains(name))
                return out.filePath(name);
        }
        return {};
    }

    std::unique_ptr<TestCatalogue> catalogue_;
    InstantClock clock_;
    std::unique_ptr<Form1> window_;
};

QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
