#include "PerformanceCounter.h"

#include <chrono>

namespace PerformanceCounter {

using Clock = std::chrono::steady_clock;

std::int64_t Ticks()
{
    return static_cast<std::int64_t>(Clock::now().time_since_epoch().count());
}

std::int64_t Frequency()
{
    return static_cast<std::int64_t>(Clock::period::den / Clock::period::num);
}

}
