/*
 * Gives tick readings and their rate from the steady clock, or from a replacement that both
 * functions look up on each call.
 */
#include "PerformanceCounter.h"

#include <atomic>
#include <chrono>

namespace PerformanceCounter {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<const TClock*> Replacement{nullptr};

}

std::int64_t Ticks()
{
    // Relaxed order makes only the pointer atomic; it does not publish the fields behind it.
    if (const TClock* Other = Replacement.load(std::memory_order_relaxed))
        return Other->Ticks();
    return static_cast<std::int64_t>(Clock::now().time_since_epoch().count());
}

std::int64_t Frequency()
{
    if (const TClock* Other = Replacement.load(std::memory_order_relaxed))
        return Other->Frequency();
    // A period of 1/1000000000 second gives 1000000000 ticks per second.
    return static_cast<std::int64_t>(Clock::period::den / Clock::period::num);
}

void SetClock(const TClock* Clock)
{
    Replacement.store(Clock, std::memory_order_relaxed);
}

}
