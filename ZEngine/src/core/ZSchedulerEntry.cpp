/*
 * Advances one timed call and tells the scheduler whether to visit it again in this update.
 */
#include "core/ZSchedulerEntry.h"

#include "core/ZObject.h"

bool ZSchedulerEntry::Update(float dt)
{
    ZObject* target = mTarget.Get();
    if (!target)
    {
        mAlive = false;
        return true;
    }
    mElapsed += dt;
    if (mRepeat)
    {
        if (mElapsed - mInterval >= 0.0f)
        {
            (target->*mMethod)(mInterval);
            mElapsed -= mInterval;
            // With interval 1 and 2.5 elapsed, two passes call the method and 0.5 remains.
            return !mAlive;
        }
        return true;
    }
    if (mElapsed >= mInterval)
    {
        (target->*mMethod)(mElapsed);
        mElapsed = 0.0f;
    }
    return true;
}
