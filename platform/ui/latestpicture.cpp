/*
 * Runs decode functions on the thread pool and lets a rising generation number decide whose result
 * counts. request() takes a number and queues start(); start(), the worker and the finished
 * handler each compare it with the current one.
 */
#include "latestpicture.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace ui {

LatestPicture::LatestPicture(QObject *parent) : QObject(parent) {}

void LatestPicture::request(std::function<QImage()> decode)
{
    const quint64 generation = ++*generation_;
    ++pending_;
    QTimer::singleShot(
        0, this, [this, decode = std::move(decode), generation] { start(decode, generation); });
}

void LatestPicture::start(const std::function<QImage()> &decode, quint64 generation)
{
    if (generation != *generation_) {
        // A skipped request gets no watcher, so it has to leave the pending count here.
        --pending_;
        return;
    }
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        --pending_;
        if (generation == *generation_)
            emit ready(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([decode, generation, latest = generation_] {
        return generation == *latest ? decode() : QImage();
    }));
}

} // namespace ui
