#include "copyrun.h"

#include "platform/ui/mousepointer.h"

#include <QLabel>
#include <QProgressBar>

namespace recovery {

CopyRun::CopyRun(QWidget *window, QProgressBar *bar, QLabel *label)
    : window_(window), bar_(bar), label_(label)
{
    connect(&watcher_, &QFutureWatcherBase::progressValueChanged, this, &CopyRun::showProgress);
    connect(&watcher_, &QFutureWatcherBase::progressTextChanged, label_, &QLabel::setText);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &CopyRun::ended);
}

CopyRun::~CopyRun()
{
    cancel();
}

void CopyRun::start(Job job, bool countsPictures)
{
    running_ = true;
    countsPictures_ = countsPictures;
    hourglass_ = std::make_unique<ui::Hourglass>();
    watcher_.setFuture(Worker::start(std::move(job)));
    emit runningChanged(true);
}

void CopyRun::cancel()
{
    watcher_.cancel();
}

void CopyRun::showCount(int done, int total)
{
    window_->setWindowTitle(QString::number(done) + QStringLiteral(" from ") +
                            QString::number(total));
}

void CopyRun::showProgress(int done)
{
    if (!countsPictures_)
        return;
    bar_->setRange(0, watcher_.progressMaximum());
    bar_->setValue(done);
    bar_->show();
    label_->show();
    // The picture jobs set the maximum to the total plus 2: for 10 entries it is 12, and the
    // caption reads "3 from 10".
    showCount(done, watcher_.progressMaximum() - 2);
}

void CopyRun::ended()
{
    running_ = false;
    hourglass_.reset();
    emit runningChanged(false);
    if (watcher_.isCanceled() || watcher_.future().resultCount() == 0)
        return;
    const JobResult result = watcher_.result();
    if (countsPictures_ && !result.failure) {
        // Progress reports come throttled: the last ones may never arrive.
        showCount(result.total - result.missing, result.total);
        bar_->setRange(0, result.total + 2);
        bar_->setValue(bar_->maximum());
    }
    emit finished(result);
}

} // namespace recovery
