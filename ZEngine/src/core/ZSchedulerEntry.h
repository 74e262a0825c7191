// One timed member-function call of the scheduler, owned by the scheduler.
#pragma once

#include "core/ZWeak.h"

class ZSchedulerEntry
{
public:
    using Method = void (ZObject::*)(float);

    ZSchedulerEntry(ZObject* target, Method method, float interval, bool repeat, int priority)
        : mRepeat(repeat), mPriority(priority), mInterval(interval), mTarget(target), mMethod(method)
    {
    }

    // Returns true when this entry needs no further pass in the current update.
    bool Update(float dt);

    bool IsAlive() const { return mAlive; }
    void Kill() { mAlive = false; }
    bool IsRepeating() const { return mRepeat; }
    int GetPriority() const { return mPriority; }
    float GetElapsed() const { return mElapsed; }
    void ResetElapsed() { mElapsed = 0.0f; }

private:
    // False means: removed at the end of the next update.
    bool mAlive = true;
    bool mRepeat;
    int mPriority;
    float mInterval;
    float mElapsed = 0.0f;
    // The entry does not own its target: one whose target has gone calls nothing and leaves.
    ZWeak<ZObject> mTarget;
    Method mMethod;
};
