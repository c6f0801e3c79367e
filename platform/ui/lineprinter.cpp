/*
 * Prints lines from a pool thread. print() checks on the calling thread that a job can start, then
 * gives the worker copies of its arguments; the worker wraps, paints and breaks pages. Its result
 * is a reason text, empty unless the job failed, which watcher_ brings back for the constructor's
 * handler to turn into finished(). The worker reads cancel_ before each list line, so a cancelled
 * job stops between lines.
 */
#include "lineprinter.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace ui {
namespace {

// The pieces of one list line that fit the printable width, in order.
QStringList wrapped(const QString &line, const QFont &font, qreal width, QPaintDevice *device)
{
    // One empty piece rather than none, so the line still takes up its height on the page.
    if (line.isEmpty())
        return {QString()};
    QTextLayout layout(line, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere); // a path has no blanks
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList pieces;
    for (QTextLine text = layout.createLine(); text.isValid(); text = layout.createLine()) {
        // The width decides where this line ends, so it must be set before createLine() is called
        // again.
        text.setLineWidth(width);
        pieces << line.mid(text.textStart(), text.textLength());
    }
    layout.endLayout();
    return pieces;
}

} // namespace

LinePrinter::LinePrinter(QObject *parent) : QObject(parent)
{
    connect(&watcher_, &QFutureWatcher<QString>::finished, this, [this] {
        // A reason outranks cancel_: a job that could not start reports Failed even if it was
        // cancelled meanwhile.
        const QString reason = watcher_.result();
        if (!reason.isEmpty())
            emit finished(Outcome::Failed, reason);
        else
            emit finished(cancel_ ? Outcome::Cancelled : Outcome::Printed, {});
    });
}

LinePrinter::~LinePrinter()
{
    cancel_ = true;
    // The worker uses this object and its cancel_, so both must outlive it.
    watcher_.waitForFinished();
}

LinePrinter::Outcome LinePrinter::print(const QStringList &lines, const QString &documentName)
{
    if (busy())
        return Outcome::Busy;
    if (lines.isEmpty())
        return Outcome::NothingToPrint;
    const QPrinterInfo destination = QPrinterInfo::defaultPrinter();
    if (destination.isNull())
        return Outcome::NoPrinter;
    // Reset before the worker starts, or an earlier cancel would end the new job at once.
    cancel_ = false;
    watcher_.setFuture(QtConcurrent::run(
        [this, lines, documentName, name = destination.printerName()]() -> QString {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(name);
            printer.setDocName(documentName);
            QPainter painter;
            if (!painter.begin(&printer))
                return QStringLiteral("The printer %1 could not start the job").arg(name);
            QFont font(QStringLiteral("DejaVu Sans"), 10);
            painter.setFont(font);
            const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
            const QFontMetricsF metrics(font, &printer);
            const qreal step = metrics.lineSpacing();
            qreal y = 0;
            QElapsedTimer clock;
            clock.start();
            for (qsizetype i = 0; i < lines.size() && !cancel_; ++i) {
                for (const QString &piece : wrapped(lines.at(i), font, page.width(), &printer)) {
                    // Starts a new page when the piece would not fit whole. With a step of 50 and
                    // a height of 120, pieces go at 0 and 50; at 100 the sum is 150, so the page
                    // changes.
                    if (y + step > page.height()) {
                        printer.newPage();
                        y = 0;
                    }
                    // drawText() takes the baseline, so adding the ascent puts the top of the text
                    // at y.
                    if (!piece.isEmpty())
                        painter.drawText(QPointF(0, y + metrics.ascent()), piece);
                    y += step;
                }
                if (clock.elapsed() >= 100) { // at most ten reports a second
                    clock.restart();
                    // Has the signal emitted on this object's thread instead of the worker's.
                    QMetaObject::invokeMethod(
                        this, [this, i, total = lines.size()] { emit progress(i + 1, total); });
                }
            }
            if (cancel_) {
                printer.abort();
                painter.end();
                return {};
            }
            if (!painter.end())
                return QStringLiteral("The job could not be finished on %1").arg(name);
            return {};
        }));
    return Outcome::Started;
}

void LinePrinter::cancel()
{
    cancel_ = true;
}

} // namespace ui
