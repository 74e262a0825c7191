/*
 * Stores one touch report with y flipped: in a window 600 high, y 100 becomes 500.
 */
#include "platform/ZTouchInfo.h"

void ZTouchInfo::Update(int32_t slot, float x, float y, float windowHeight, float force, float maxForce)
{
    mId = slot;
    mPreviousLocation = mLocation;
    mLocation = vec2(x, windowHeight - y);
    mForce = force;
    mMaxForce = maxForce;
    if (!mStarted)
    {
        mStartLocation = mLocation;
        mStarted = true;
        // Without this the first delta would be measured from (0, 0).
        mPreviousLocation = mLocation;
    }
}
