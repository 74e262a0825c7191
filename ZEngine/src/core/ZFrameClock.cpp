/*
 * Measures the time between frames. Tick reads the source, stores the difference from the last
 * reading and makes the new reading the base, while GetDelta and GetFPS report the stored result
 * until the next tick.
 */
#include "core/ZFrameClock.h"

#include <chrono>
#include <cmath>

namespace
{
// Created by a static initialiser so that the first reading is taken at program start.
[[maybe_unused]] const bool gFrameClockStarted = (ZFrameClock::Get(), true);
} // namespace

int64_t ZFrameClock::SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ZFrameClock& ZFrameClock::Get()
{
    static ZFrameClock clock;
    return clock;
}

ZFrameClock::ZFrameClock() : mSource(&SteadyNanoseconds), mLast(SteadyNanoseconds()) {}

void ZFrameClock::SetTimeSource(TimeSource source)
{
    mSource = source ? source : &SteadyNanoseconds;
    mLast = mSource();
}

float ZFrameClock::Tick()
{
    const int64_t now = mSource();
    float dt = 0.0f;
    if (mZeroNext)
        mZeroNext = false;
    else
    {
        // Whole microseconds: 16666700 ns give 16666, so the delta is 0.016666 s.
        const int64_t micros = (now - mLast) / 1000;
        dt = static_cast<float>(micros) / 1000000.0f;
        if (dt < 0.0f)
            dt = 0.0f;
    }
    mDelta = dt;
    // Moves on a zeroed tick too, so the skipped time does not reappear in the next delta.
    mLast = now;
    return dt;
}

float ZFrameClock::GetFPS() const
{
    // A zero delta would divide by zero, so a fixed high rate is reported.
    if (std::fabs(mDelta) < 0.000001f)
        return 999.999f;
    return 1.0f / mDelta;
}
