#include "core/ZSchedulerEntry.h"

#include "core/ZObject.h"

bool ZSchedulerEntry::Update(float dt)
{
    mElapsed += dt;
    if (mRepeat)
    {
        if (mElapsed - mInterval >= 0.0f)
        {
            (mTarget->*mMethod)(mInterval);
            mElapsed -= mInterval;
            return !mAlive;
        }
        return true;
    }
    if (mElapsed >= mInterval)
    {
        (mTarget->*mMethod)(mElapsed);
        mElapsed = 0.0f;
    }
    return true;
}
