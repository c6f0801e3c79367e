/*
 * Supplies one shared clock that puts the calling thread to sleep.
 */
#include "clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace catalogue {
namespace {

class SteadyClock : public Clock
{
public:
    void pause(std::chrono::milliseconds duration) const override
    {
        QElapsedTimer clock;
        clock.start();
        // The minimum of 1 covers time running out between the two elapsed() calls.
        while (clock.elapsed() < duration.count())
            QThread::msleep(std::max<qint64>(1, duration.count() - clock.elapsed()));
    }
};

} // namespace

const Clock &steadyClock()
{
    static const SteadyClock clock;
    return clock;
}

} // namespace catalogue
