#include "core/ZTask.h"

#include <utility>

ZTask::ZTask(Callback callback, int intervalMilliseconds)
    : mInterval(static_cast<float>(intervalMilliseconds) / 1000.0f), mCallback(std::move(callback))
{
}

void ZTask::Update(float dt)
{
    mDelta = dt;
    mElapsed += dt;

    if (mInterval < 0.0f || mLastFire < 0.0f)
    {
        if (mCallback && !mFinished)
            mCallback(this);
        mLastFire = mElapsed;
        return;
    }

    float next = mLastFire + mInterval;
    if (mElapsed < next)
        return;

    for (;;)
    {
        if (!mCallback || mFinished)
            break;
        mCallback(this);
        // An interval of 0 never moves the next firing past the elapsed time: fire once per update.
        if (mInterval <= 0.0f)
            break;
        next += mInterval;
        if (next > mElapsed)
            break;
    }
    mLastFire = mElapsed;
}
