#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <atomic>
#include <memory>

namespace ui {

// Decodes many pictures for a list through the picture cache on the thread pool, each
// delivered as soon as it is made, in the order asked. A newer start or cancel() drops what
// is still to come; a file that is not a picture (or too large) gives a null image.
class PictureBatch : public QObject
{
    Q_OBJECT

public:
    explicit PictureBatch(QObject *parent = nullptr);
    ~PictureBatch() override;

    void start(const QStringList &paths, const QSize &size);
    void cancel() { ++*generation_; }

signals:
    void ready(int index, const QImage &picture);
    // Every picture of the batch was delivered.
    void finished();

private:
    struct Run;
    std::shared_ptr<std::atomic<quint64>> generation_ = std::make_shared<std::atomic<quint64>>(0);
};

} // namespace ui
