#pragma once

#include "worker.h"

#include <QFutureWatcher>
#include <QObject>
#include <memory>

class QLabel;
class QProgressBar;
class QWidget;

namespace ui {
class Hourglass;
}

namespace recovery {

// One copy on the worker for a window: the hourglass while it runs and, for pictures, the
// count in the window's caption with its bar and label following the copies. Destroying
// it cancels the copy, which then stops after the file under way.
class CopyRun : public QObject
{
    Q_OBJECT

public:
    CopyRun(QWidget *window, QProgressBar *bar, QLabel *label);
    ~CopyRun() override;

    void start(Job job, bool countsPictures);
    bool isRunning() const { return running_; }
    void cancel();
    // "3 from 10" in the window's caption.
    void showCount(int done, int total);

signals:
    void runningChanged(bool running);
    // Not for a cancelled copy.
    void finished(const recovery::JobResult &result);

private:
    void showProgress(int done);
    void ended();

    QWidget *window_;
    QProgressBar *bar_;
    QLabel *label_;
    QFutureWatcher<JobResult> watcher_;
    bool running_ = false;
    bool countsPictures_ = false;
    std::unique_ptr<ui::Hourglass> hourglass_;
};

} // namespace recovery
