#pragma once
// A high-resolution counter on the monotonic clock: readings are signed
// 64-bit tick counts, the frequency is in ticks per second.

#include <cstdint>

namespace PerformanceCounter {
std::int64_t Ticks();
std::int64_t Frequency();
}
