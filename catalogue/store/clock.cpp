#include "clock.h"

#include <thread>

namespace catalogue {
namespace {

class SteadyClock : public Clock
{
public:
    void pause(std::chrono::milliseconds duration,
               std::chrono::steady_clock::time_point since) const override
    {
        std::this_thread::sleep_until(since + duration); // steady: no midnight, no clock setting
    }
};

} // namespace

const Clock &steadyClock()
{
    static const SteadyClock clock;
    return clock;
}

} // namespace catalogue
