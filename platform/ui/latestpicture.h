#pragma once

#include <QImage>
#include <QObject>

#include <functional>

namespace ui {

// Decodes pictures for one place on screen on the thread pool. Only the latest request's
// picture is delivered: stepping quickly through entries never shows a stale picture, and
// the user-interface thread never waits for a decode.
class LatestPicture : public QObject
{
    Q_OBJECT

public:
    explicit LatestPicture(QObject *parent = nullptr);

    void request(std::function<QImage()> decode);
    // Drops whatever is still being decoded.
    void cancel() { ++generation_; }
    bool isPending() const { return pending_ != 0; }

signals:
    void ready(const QImage &picture);

private:
    quint64 generation_ = 0;
    int pending_ = 0;
};

} // namespace ui
