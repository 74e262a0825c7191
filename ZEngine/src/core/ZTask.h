// A timed callback run by the task list: once at the next update, every update (negative interval)
// or once per whole interval of accumulated time. Always held by std::shared_ptr.
#pragma once

#include <functional>

class ZTask
{
public:
    using Callback = std::function<void(ZTask*)>;

    ZTask(Callback callback, int intervalMilliseconds);

    void Finish() { mFinished = true; }
    bool IsFinished() const { return mFinished; }
    void Update(float dt);

    float GetDelta() const { return mDelta; }
    float GetElapsed() const { return mElapsed; }
    float GetInterval() const { return mInterval; }

private:
    float mDelta = 0.0f;
    float mElapsed = 0.0f;
    // Elapsed time at the last firing; negative means never fired.
    float mLastFire = -1.0f;
    float mInterval;
    Callback mCallback;
    bool mFinished = false;
};
