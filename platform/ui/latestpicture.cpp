#include "latestpicture.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace ui {

LatestPicture::LatestPicture(QObject *parent) : QObject(parent) {}

void LatestPicture::request(std::function<QImage()> decode)
{
    const quint64 generation = ++generation_;
    ++pending_;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        --pending_;
        if (generation == generation_)
            emit ready(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(decode)));
}

} // namespace ui
