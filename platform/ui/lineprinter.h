#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <atomic>

namespace ui {

// Prints a list as it stands on the default printer, one printed line per list line: long
// lines wrap, empty lines stay empty lines. The job runs on a worker and can be cancelled;
// destroying the printer cancels it and waits.
class LinePrinter : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { Started, NothingToPrint, NoPrinter, Busy, Printed, Cancelled, Failed };

    explicit LinePrinter(QObject *parent = nullptr);
    ~LinePrinter() override;

    // Started, or why no job was sent (an empty list sends none).
    Outcome print(const QStringList &lines, const QString &documentName);
    void cancel();
    bool busy() const { return watcher_.isRunning(); }

signals:
    void progress(qsizetype printed, qsizetype total);
    // Printed, Cancelled or Failed (with the reason).
    void finished(ui::LinePrinter::Outcome outcome, const QString &reason);

private:
    QFutureWatcher<QString> watcher_;
    std::atomic_bool cancel_{false};
};

} // namespace ui
