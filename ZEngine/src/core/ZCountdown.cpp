/*
 * Times one interval by polling: CheckExpired clears the active flag as it reports, so Start must
 * rearm it.
 */
#include "core/ZCountdown.h"

void ZCountdown::Start(float duration)
{
    if (duration <= 0.0f)
        return;
    mDuration = duration;
    mActive = true;
    mWatch.Restart();
}

bool ZCountdown::CheckExpired()
{
    if (mActive && mWatch.GetElapsed() >= mDuration)
    {
        mActive = false;
        return true;
    }
    return false;
}
