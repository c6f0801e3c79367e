#pragma once

#include <chrono>

namespace catalogue {

// Waits out the program's deliberate pauses (the splash holds its picture for two seconds).
// Whatever pauses is handed one, so tests and benchmarks hand in one that does not wait.
class Clock
{
public:
    virtual ~Clock() = default;
    // Returns once duration has passed since the moment given; safe to call from any thread.
    virtual void pause(std::chrono::milliseconds duration,
                       std::chrono::steady_clock::time_point since) const = 0;
};

// Sleeps on a monotonic clock: no midnight wrap, no jumps when the time of day is set.
const Clock &steadyClock();

} // namespace catalogue
