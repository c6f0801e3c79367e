#pragma once

#include "sidecarfiles.h"

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <vector>

namespace catalogue {

// Keeps the sidecars up to date while the setting asks for it: each entry stored is written
// to its picture's sidecar on a worker, one batch at a time, so two writes of one sidecar
// never overlap.
class SidecarKeeper : public QObject
{
    Q_OBJECT

public:
    // settingsPath: the settings file, read now and again by reloadSettings().
    SidecarKeeper(QString databasePath, QString settingsPath, QObject *parent = nullptr);
    ~SidecarKeeper() override;

    void reloadSettings();
    const SidecarSettings &settings() const { return settings_; }
    // The entries of the row ids were stored; their sidecars follow when the setting says so.
    void entriesStored(const std::vector<qint64> &ids);
    bool busy() const { return writing_.isRunning(); }

signals:
    // A sidecar could not be written, or the catalogue could not be read for it.
    void sidecarFailed(const QString &path, const QString &cause);
    // The entries asked for so far are written.
    void idle();

private:
    void startNext();
    void batchDone();

    QString databasePath_;
    QString settingsPath_;
    SidecarSettings settings_;
    std::vector<qint64> waiting_;
    std::atomic_bool cancel_{false};
    QFutureWatcher<SidecarWriting> writing_;
};

} // namespace catalogue
