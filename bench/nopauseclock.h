#pragma once

#include "catalogue/store/clock.h"

// The splash's pause is a deliberate wait, not work: the benchmarks skip it.
class NoPauseClock : public catalogue::Clock
{
public:
    void pause(std::chrono::milliseconds, std::chrono::steady_clock::time_point) const override {}
};
