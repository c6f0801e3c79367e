#include "picturebatch.h"

#include "picturecache.h"

#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace ui {

// What the workers of one batch share: the files, the next one to take, how many are left.
struct PictureBatch::Run
{
    QStringList paths;
    QSize size;
    quint64 generation = 0;
    std::atomic<qsizetype> next{0};
    std::atomic<qsizetype> left{0};
};

PictureBatch::PictureBatch(QObject *parent) : QObject(parent) {}

PictureBatch::~PictureBatch()
{
    cancel();
}

void PictureBatch::start(const QStringList &paths, const QSize &size)
{
    auto run = std::make_shared<Run>();
    run->paths = paths;
    run->size = size;
    run->generation = ++*generation_;
    run->left = paths.size();
    if (paths.isEmpty()) {
        emit finished();
        return;
    }
    // Every core but none more: the window's own thread keeps its share of the machine.
    const int workers = int(std::min<qsizetype>(paths.size(), QThread::idealThreadCount()));
    QPointer<PictureBatch> self(this);
    for (int w = 0; w < workers; ++w) {
        QThreadPool::globalInstance()->start([run, self, current = generation_] {
            for (qsizetype i = run->next++; i < run->paths.size(); i = run->next++) {
                if (run->generation != *current)
                    return;
                // at(), not []: a non-const [] detaches the shared list, which several workers
                // doing at once would race on.
                QImage picture = PictureCache::instance().load(run->paths.at(i), run->size);
                const bool last = --run->left == 0;
                QMetaObject::invokeMethod(
                    self, [self, run, current, i, picture = std::move(picture), last] {
                        if (!self || run->generation != *current)
                            return;
                        emit self->ready(int(i), picture);
                        if (last)
                            emit self->finished();
                    });
            }
        });
    }
}

} // namespace ui
