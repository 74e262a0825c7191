// The frame clock: whole microseconds of the monotonic clock between two frames, never negative,
// 0 for the tick after SetNextDeltaZero(true). The time source can be replaced for tests.
#pragma once

#include <cstdint>

class ZFrameClock
{
public:
    // Nanoseconds of a steady clock.
    using TimeSource = int64_t (*)();

    static ZFrameClock& Get();

    float Tick();
    float GetDelta() const { return mDelta; }
    float GetFPS() const;
    void SetNextDeltaZero(bool zero) { mZeroNext = zero; }

    // Null restores the steady clock. The next tick measures from the new source's current reading.
    void SetTimeSource(TimeSource source);

    static int64_t SteadyNanoseconds();

private:
    ZFrameClock();

    TimeSource mSource;
    int64_t mLast;
    bool mZeroNext = false;
    float mDelta = 0.0f;
};
