#pragma once
// A high-resolution counter on the monotonic clock: readings are signed
// 64-bit tick counts, the frequency is in ticks per second.
//
// A test can put a clock of its own in place of the monotonic one, to time
// a solve with chosen tick counts and frequencies.

#include <cstdint>

namespace PerformanceCounter {

std::int64_t Ticks();
std::int64_t Frequency();

// A clock that Ticks and Frequency read instead of the monotonic clock.
struct TClock {
    std::int64_t (*Ticks)();
    std::int64_t (*Frequency)();
};

// Makes Ticks and Frequency read Clock, which must outlive its use; nullptr
// gives the monotonic clock back. Not to be called while another thread
// reads the counter.
void SetClock(const TClock* Clock);

}
