#pragma once

#include "platform/ui/modelessdialog.h"
#include "reportdocument.h"
#include "reporterror.h"

#include <QFutureWatcher>
#include <QImage>
#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace report {

// The preview window: lays the report out on a worker thread with a progress bar and a
// Cancel button, shows one page at a time, prints and saves as PDF. Closing it stops its
// work. Deletes itself when closed.
class ReportPreview : public ui::ModelessDialog
{
    Q_OBJECT

public:
    ReportPreview(QWidget *owner, std::unique_ptr<ReportDocument> document);
    ~ReportPreview() override;

    // The default printer's paper, else the locale's.
    static QPageLayout defaultPageLayout();

    // Tests answer the print dialog: fill in the printer, true to print.
    using PrintResponder = std::function<bool(QPrinter &)>;
    static void setPrintResponder(PrintResponder responder);

    std::function<void(const ReportError &)> onError;

    // Read only while no job runs.
    const ReportDocument &document() const { return *document_; }

    void start();
    bool busy() const { return busy_; }
    int pageCount() const;

    void showPage(int number);
    void printReport();
    void saveAsPdf();
    void cancelJob();

signals:
    void jobFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    using Work = std::function<void(const std::atomic_bool &)>;
    void runJob(Work work, std::function<void()> then);
    void jobDone();
    QImage renderPage(int number, qreal dpi) const;
    qreal dpi() const;
    void updateControls();
    void fail(const ReportError &error);
    void writePages(QPagedPaintDevice &device, const std::atomic_bool &cancel);

    std::unique_ptr<ReportDocument> document_;
    QFutureWatcher<void> watcher_;
    std::atomic_bool cancel_{false};
    std::function<void()> then_;
    std::exception_ptr jobError_;
    QImage image_;
    int page_ = 1;
    bool prepared_ = false;
    bool busy_ = false; // from a job's start until its follow-up has run

    QPushButton *previous_;
    QPushButton *next_;
    QLabel *pageLabel_;
    QComboBox *zoom_;
    QPushButton *print_;
    QPushButton *pdf_;
    QPushButton *cancelButton_;
    QProgressBar *progress_;
    QScrollArea *scroll_;
    QLabel *pageView_;
};

} // namespace report
