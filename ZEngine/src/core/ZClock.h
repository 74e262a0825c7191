// Game clocks: a time source advanced by explicit steps. The global game clock is advanced once per
// frame by the platform's frame step; physics, animators and the editor keep clocks of their own.
#pragma once

#include <cstdint>

class ZClock
{
public:
    ZClock() = default;

    void Reset()
    {
        mTime = 0.0f;
        mDelta = 0.0f;
    }

    // Returns the new time.
    float Advance(float dt)
    {
        mTime += dt;
        mDelta = dt;
        return mTime;
    }

    float GetTime() const { return mTime; }
    float GetDelta() const { return mDelta; }
    const float* GetTimePointer() const { return &mTime; }

    static ZClock& GetGlobal();

private:
    float mTime = 0.0f;
    float mDelta = 0.0f;
};

// Processor time used by the program (not wall time), as the standard library's clock() counts it.
uint64_t GetProcessorTicks();
uint64_t GetProcessorTicksPerSecond();
