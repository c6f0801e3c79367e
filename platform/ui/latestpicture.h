#pragma once

#include <QImage>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

namespace ui {

// Decodes pictures for one place on screen on the thread pool. Only the latest request's
// picture is delivered: stepping quickly through entries never shows a stale picture, and
// the user-interface thread never waits for a decode. Requests start from the event loop and
// are skipped once a newer one came, so paging fast decodes only what is shown last.
class LatestPicture : public QObject
{
    Q_OBJECT

public:
    explicit LatestPicture(QObject *parent = nullptr);

    void request(std::function<QImage()> decode);
    // Drops whatever is still waiting or being decoded.
    void cancel() { ++*generation_; }
    bool isPending() const { return pending_ != 0; }

signals:
    void ready(const QImage &picture);

private:
    void start(const std::function<QImage()> &decode, quint64 generation);

    // Shared with the workers, which skip requests that are no longer the latest.
    std::shared_ptr<std::atomic<quint64>> generation_ = std::make_shared<std::atomic<quint64>>(0);
    int pending_ = 0;
};

} // namespace ui
