#include "sidecarkeeper.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace catalogue {

SidecarKeeper::SidecarKeeper(QString databasePath, QString settingsPath, QObject *parent)
    : QObject(parent), databasePath_(std::move(databasePath)),
      settingsPath_(std::move(settingsPath))
{
    reloadSettings();
    connect(&writing_, &QFutureWatcher<SidecarWriting>::finished, this, &SidecarKeeper::batchDone);
}

SidecarKeeper::~SidecarKeeper()
{
    writing_.disconnect(this);
    writing_.waitForFinished(); // a sidecar half-written is no sidecar: the batch ends first
}

void SidecarKeeper::reloadSettings()
{
    settings_ = SidecarSettings::read(settingsPath_);
}

void SidecarKeeper::entriesStored(const std::vector<qint64> &ids)
{
    if (!settings_.keepUpToDate)
        return;
    for (const qint64 id : ids) {
        if (std::find(waiting_.begin(), waiting_.end(), id) == waiting_.end())
            waiting_.push_back(id);
    }
    if (!writing_.isRunning())
        startNext();
}

void SidecarKeeper::startNext()
{
    if (waiting_.empty()) {
        emit idle();
        return;
    }
    std::vector<qint64> batch;
    batch.swap(waiting_);
    writing_.setFuture(QtConcurrent::run(
        [this, path = databasePath_, batch = std::move(batch), naming = settings_.naming] {
            return writeSidecars(path, batch, naming, cancel_, {});
        }));
}

void SidecarKeeper::batchDone()
{
    const SidecarWriting writing = writing_.result();
    if (writing.error)
        emit sidecarFailed(QString(), writing.error->description());
    for (const SidecarFailure &failure : writing.failures)
        emit sidecarFailed(failure.path, failure.cause);
    startNext();
}

} // namespace catalogue
