// A one-shot timer on a clock: started with a duration, it reports its expiry exactly once.
#pragma once

#include "core/ZStopwatch.h"

class ZCountdown
{
public:
    explicit ZCountdown(const ZClock* clock = nullptr) : mWatch(clock) {}

    // A duration of 0 or less changes nothing, also on a running countdown.
    void Start(float duration);
    void Stop() { mActive = false; }
    bool IsActive() const { return mActive; }
    float GetDuration() const { return mDuration; }
    bool CheckExpired();

private:
    ZStopwatch mWatch;
    bool mActive = false;
    float mDuration = 0.0f;
};
