#include "globals.h"

#include <QElapsedTimer>
#include <QThread>

namespace catalogue {
namespace {

void sleepOnMonotonicClock(std::chrono::milliseconds duration)
{
    QElapsedTimer clock; // monotonic: no midnight wrap, no jumps when the time of day is set
    clock.start();
    while (clock.elapsed() < duration.count())
        QThread::msleep(std::max<qint64>(1, duration.count() - clock.elapsed()));
}

} // namespace

void Globals::reset()
{
    auto clock = std::move(pause);
    *this = Globals();
    pause = std::move(clock);
}

Globals &Globals::instance()
{
    static Globals globals = [] {
        Globals initial;
        initial.pause = sleepOnMonotonicClock;
        return initial;
    }();
    return globals;
}

} // namespace catalogue
