#pragma once
// A clock for the timing tests, in place of the monotonic clock while it
// lives: every reading is Step ticks after the one before, at Frequency
// ticks per second, so a solve lasts exactly Step ticks however fast it is.

#include "PerformanceCounter.h"

#include <cstdint>

class TSteppingClock {
public:
    TSteppingClock(std::int64_t TicksPerReading, std::int64_t TicksPerSecond)
    {
        Now = 0;
        Step = TicksPerReading;
        Frequency = TicksPerSecond;
        PerformanceCounter::SetClock(&Clock);
    }
    ~TSteppingClock() { PerformanceCounter::SetClock(nullptr); }
    TSteppingClock(const TSteppingClock&) = delete;
    TSteppingClock& operator=(const TSteppingClock&) = delete;

    // Changes the step of the readings to come.
    void SetStep(std::int64_t NewStep) { Step = NewStep; }

private:
    static std::int64_t Read() { return Now += Step; }
    static std::int64_t ReadFrequency() { return Frequency; }

    static inline std::int64_t Now = 0;
    static inline std::int64_t Step = 0;
    static inline std::int64_t Frequency = 1;
    static inline const PerformanceCounter::TClock Clock{&Read, &ReadFrequency};
};
