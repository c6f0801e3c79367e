#include "reportpreview.h"

#include "platform/files/fileerror.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/screenfit.h"
#include "platform/ui/scrollbarnames.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QtConcurrent/QtConcurrentRun>
#include <cerrno>

namespace report {

namespace {
// Pixels per inch at 100 % zoom, so 72 points take 96 pixels there.
constexpr qreal ScreenDpi = 96;

// While this holds an empty function, printReport opens the real print dialog.
ReportPreview::PrintResponder &printResponder()
{
    static ReportPreview::PrintResponder current;
    return current;
}

// Paints page number on a device in points.
void paintScaled(ReportDocument &document, QPainter &painter, qreal dpi, int number)
{
    // A point is 1/72 inch, so a 300 dpi device is scaled by about 4.17. Save and restore keep the
    // factor from multiplying from page to page, since writePages uses one painter for the whole
    // run.
    painter.save();
    painter.scale(dpi / 72, dpi / 72);
    document.paintPage(painter, number);
    painter.restore();
}
} // namespace

ReportPreview::ReportPreview(QWidget *owner, std::unique_ptr<ReportDocument> document)
    : ui::ModelessDialog(owner), document_(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    previous_ = new QPushButton(QStringLiteral("&Previous"));
    next_ = new QPushButton(QStringLiteral("&Next"));
    pageLabel_ = new QLabel;
    zoom_ = new QComboBox;
    for (int percent : {50, 75, 100, 150, 200})
        zoom_->addItem(QStringLiteral("%1 %").arg(percent), percent);
    zoom_->setCurrentIndex(2);
    print_ = new QPushButton(QStringLiteral("P&rint..."));
    pdf_ = new QPushButton(QStringLiteral("Save as P&DF..."));
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"));
    previous_->setObjectName(QStringLiteral("previous"));
    next_->setObjectName(QStringLiteral("next"));
    print_->setObjectName(QStringLiteral("print"));
    pdf_->setObjectName(QStringLiteral("pdf"));
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    progress_ = new QProgressBar;
    pageView_ = new QLabel;
    pageView_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea;
    scroll_->setWidget(pageView_);
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);
    progress_->setAccessibleName(QStringLiteral("Pages laid out"));
    pageView_->setAccessibleName(QStringLiteral("Page"));
    scroll_->setAccessibleName(QStringLiteral("Page"));
    ui::nameScrollBars(scroll_, QStringLiteral("the page"));

    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{previous_, next_, pageLabel_, zoom_, print_,
                                                       pdf_, progress_, cancelButton_})
        bar->addWidget(w);
    bar->insertStretch(4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    resize(ui::firstSizeOnScreen(this, QSize(900, 760)));

    connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { showPage(page_); });
    connect(print_, &QPushButton::clicked, this, &ReportPreview::printReport);
    connect(pdf_, &QPushButton::clicked, this, &ReportPreview::saveAsPdf);
    connect(cancelButton_, &QPushButton::clicked, this, &ReportPreview::cancelJob);
    connect(&watcher_, &QFutureWatcher<void>::finished, this, &ReportPreview::jobDone);
    updateControls();
}

// The worker uses this object's members, so they must outlive it. This also covers a window
// destroyed without a close event.
ReportPreview::~ReportPreview()
{
    cancel_ = true;
    watcher_.waitForFinished();
}

QPageLayout ReportPreview::defaultPageLayout()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
    const QPageSize size = !printer.isNull()
                               ? printer.defaultPageSize()
                               : QPageSize(metric ? QPageSize::A4 : QPageSize::Letter);
    // The margins are in points: 36 is half an inch.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

void ReportPreview::setPrintResponder(PrintResponder responder)
{
    printResponder() = std::move(responder);
}

int ReportPreview::pageCount() const
{
    return prepared_ ? document_->pageCount() : 0;
}

void ReportPreview::start()
{
    // Read here because dpi() asks the zoom box, a widget the worker must not touch.
    const qreal resolution = dpi();
    runJob(
        [this, resolution](const std::atomic_bool &cancel) {
            const auto progress = [this](qint64 done, qint64 total) {
                // Naming the bar as context queues the update to its thread, and drops it if the
                // bar is gone by then.
                QMetaObject::invokeMethod(progress_, [bar = progress_, done, total] {
                    // Dividing by 1024 fits large totals into an int. The added 1 keeps the
                    // maximum above 0, as a range of 0 to 0 would turn the bar into a busy
                    // indicator.
                    bar->setMaximum(int(total / 1024) + 1);
                    bar->setValue(int(done / 1024));
                });
            };
            // Page 1 shows while the rest is still being laid out.
            const auto firstPage = [this, resolution] {
                // The capture paints the image on the worker; only the conversion to a pixmap,
                // which belongs on the window's thread, is queued.
                QMetaObject::invokeMethod(pageView_,
                                          [view = pageView_, image = renderPage(1, resolution)] {
                                              view->setPixmap(QPixmap::fromImage(image));
                                          });
            };
            prepared_ = document_->prepare(cancel, progress, firstPage);
        },
        [this] {
            // Page 1 is rendered again through an ordinary job, now from the finished document. If
            // prepare returned false, the output buttons and zoom stay disabled.
            if (prepared_)
                showPage(1);
        });
}

// Call this on the window's thread and only when no job runs, because it overwrites the state of
// the previous one without checking. showPage tests busy() itself; printing and PDF rely on their
// buttons being disabled.
void ReportPreview::runJob(Work work, std::function<void()> then)
{
    // A flag left over from an earlier cancel would otherwise stop this job at once.
    cancel_ = false;
    then_ = std::move(then);
    jobError_ = nullptr;
    busy_ = true;
    watcher_.setFuture(QtConcurrent::run([this, work = std::move(work)] {
        try {
            work(cancel_);
        } catch (...) {
            // Kept with its own type, so that jobDone can rethrow it on the window's thread.
            jobError_ = std::current_exception();
        }
    }));
    updateControls();
}

void ReportPreview::jobDone()
{
    // Taken out of then_ first, because the follow-up may call runJob, which assigns then_ while
    // this function is still executing.
    const auto then = std::exchange(then_, {});
    // Must come before the follow-up: showPage does nothing while busy() is true.
    busy_ = false;
    updateControls();
    try {
        if (jobError_)
            std::rethrow_exception(std::exchange(jobError_, nullptr));
        if (then)
            then();
    } catch (const ReportError &error) {
        fail(error);
    }
    // Emitted after failures and cancelled jobs too. A follow-up may already have started another
    // job, so busy() can be true here, as after a successful start().
    emit jobFinished();
}

void ReportPreview::fail(const ReportError &error)
{
    if (onError)
        onError(error);
}

qreal ReportPreview::dpi() const
{
    // At 150 % this gives 96 * 150 / 100 = 144.
    return ScreenDpi * zoom_->currentData().toInt() / 100;
}

// Runs on the worker, which is why it paints on a QImage and takes the resolution as a parameter.
// The size covers the whole sheet with its margins: A4, 595 x 842 points, becomes 793 x 1123
// pixels at 96 dpi.
QImage ReportPreview::renderPage(int number, qreal resolution) const
{
    const QSizeF points = document_->layout().pageLayout().fullRect(QPageLayout::Point).size();
    QImage image((points * resolution / 72).toSize(), QImage::Format_RGB32);
    // A new QImage has undefined pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintScaled(*document_, painter, resolution, number);
    return image;
}

void ReportPreview::showPage(int number)
{
    if (busy() || !prepared_ || number < 1 || number > document_->pageCount())
        return;
    // Set before runJob, whose updateControls call then shows the new number while the page is
    // still being painted.
    page_ = number;
    runJob([this, number, resolution = dpi()](
               const std::atomic_bool &) { image_ = renderPage(number, resolution); },
           [this] { pageView_->setPixmap(QPixmap::fromImage(image_)); });
}

// Runs on the worker. Cancelling is noticed between pages and ends the loop without an exception,
// so the caller must test the flag afterwards and discard the output.
void ReportPreview::writePages(QPagedPaintDevice &device, const std::atomic_bool &cancel)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(OutputFailed, QStringLiteral("The output could not be started"));
    for (int number = 1; number <= document_->pageCount() && !cancel; ++number) {
        // Beginning the painter already opens the first page; a newPage() there would leave a
        // blank sheet in front.
        if (number > 1)
            device.newPage();
        paintScaled(*document_, painter, device.logicalDpiX(), number);
        QMetaObject::invokeMethod(progress_,
                                  [bar = progress_, number, total = document_->pageCount()] {
                                      bar->setMaximum(total);
                                      bar->setValue(number);
                                  });
    }
    // Ended explicitly because the painter's destructor could not report a failure.
    if (!painter.end())
        throw ReportError(OutputFailed, QStringLiteral("The output could not be finished"));
}

void ReportPreview::printReport()
{
    if (QPrinterInfo::defaultPrinter().isNull()) {
        fail(ReportError(NoDefaultPrinter, QStringLiteral("No default printer")));
        return;
    }
    // Shared because the printer must live until the worker is done, and std::function needs a
    // capture that can be copied.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(document_->layout().pageLayout());
    printer->setDocName(windowTitle());
    const bool accepted = printResponder()
                              ? printResponder()(*printer)
                              : QPrintDialog(printer.get(), this).exec() == QDialog::Accepted;
    if (!accepted)
        return;
    // The dialog may have changed the orientation, but the lines are already laid out for this
    // one. Its other settings stand.
    printer->setPageOrientation(document_->layout().pageLayout().orientation());
    runJob(
        [this, printer](const std::atomic_bool &cancel) {
            writePages(*printer, cancel);
            if (cancel)
                printer->abort();
        },
        {});
}

void ReportPreview::saveAsPdf()
{
    const QString path =
        ui::FileDialogs::saveFile(this, QStringLiteral("PDF files (*.pdf)|*.pdf|"));
    if (path.isEmpty())
        return;
    runJob(
        [this, path](const std::atomic_bool &cancel) {
            // Written beside the target and swapped in only when complete.
            QSaveFile file(path);
            const auto cannotWrite = [&path, &file] {
                const QString cause = files::failureCause(file, errno);
                return ReportError(OutputFailed,
                                   QStringLiteral("%1 cannot be written: %2").arg(path, cause));
            };
            if (!file.open(QIODevice::WriteOnly))
                throw cannotWrite();
            {
                QPdfWriter writer(&file);
                writer.setPageLayout(document_->layout().pageLayout());
                writer.setResolution(300);
                writer.setTitle(windowTitle());
                writePages(writer, cancel);
            }
            if (cancel) {
                file.cancelWriting();
                return;
            }
            // The writer does not look at failed writes, and Qt reports a commit done even
            // when its last flush failed (a full disk), over a partial file.
            if (file.error() != QFileDevice::NoError || !file.flush() || !file.commit())
                throw cannotWrite();
        },
        {});
}

void ReportPreview::cancelJob()
{
    // Only asks: the job stays busy until its work sees the flag and jobDone runs. Rendering a
    // single page ignores it.
    cancel_ = true;
}

void ReportPreview::updateControls()
{
    const bool running = busy();
    // Zero before the layout is ready, which disables Next and empties the page label.
    const int pages = pageCount();
    previous_->setEnabled(!running && page_ > 1);
    next_->setEnabled(!running && page_ < pages);
    print_->setEnabled(!running && prepared_);
    pdf_->setEnabled(!running && prepared_);
    zoom_->setEnabled(!running && prepared_);
    cancelButton_->setEnabled(running);
    progress_->setVisible(running);
    pageLabel_->setText(pages > 0 ? QStringLiteral("Page %1 of %2").arg(page_).arg(pages)
                                  : QString());
}

void ReportPreview::closeEvent(QCloseEvent *event)
{
    // Blocks until the worker has stopped, before the close can lead to deletion.
    cancel_ = true;
    watcher_.waitForFinished();
    ui::ModelessDialog::closeEvent(event);
}

} // namespace report
