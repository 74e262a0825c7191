/*
 * Splits its own progress into equal shares, one per run, and drives the inner action through them
 * by updating, stopping and starting it; the inner action's own clock is not stepped.
 */
#include "animation/actions/ZRepeat.h"

#include "core/ZMetaData.h"

#include <cmath>

namespace
{
constexpr float kEndTolerance = 1.1920929e-7f;
} // namespace

ZRepeat::ZRepeat(uint64_t times, ZFiniteAction* inner)
    : ZFiniteAction(inner ? inner->GetDuration() * static_cast<float>(times) : 0.0f)
    , mInnerAction(inner)
    , mTimes(times)
{
}

ZMetaData* ZRepeat::GetMetaData() const
{
    return ::GetMetaData<ZRepeat>();
}

void ZRepeat::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    mTotal = 0;
    if (!mInnerAction)
        return;
    // Three runs of 2 seconds last 6, so the first run ends at progress 1/3.
    mNextDt = mInnerAction->GetDuration() / mDuration;
    if (target)
        mInnerAction->StartWithTarget(target);
}

void ZRepeat::SetTarget(ZNode2D* target)
{
    ZFiniteAction::SetTarget(target);
    if (!target && mInnerAction)
        mInnerAction->SetTarget(nullptr);
}

void ZRepeat::Stop()
{
    if (mInnerAction)
        mInnerAction->Stop();
    ZFiniteAction::Stop();
}

bool ZRepeat::IsDone() const
{
    return mTotal == mTimes;
}

void ZRepeat::Update(float t)
{
    if (!mTarget || !mInnerAction)
        return;
    const float share = mInnerAction->GetDuration() / mDuration;
    if (t < mNextDt)
    {
        // With three runs, progress 0.5 means 1.5 runs, so the inner action gets 0.5.
        mInnerAction->Update(std::fmod(static_cast<float>(mTimes) * t, 1.0f));
        return;
    }
    // Each pass ends one run: with three runs, a jump from 0 to 0.7 ends two of them here.
    while (mTotal < mTimes)
    {
        mInnerAction->Update(1.0f);
        ++mTotal;
        mInnerAction->Stop();
        // Detached by a script function the run called: the node is not touched again.
        if (!mTarget)
            return;
        mInnerAction->StartWithTarget(mTarget);
        mNextDt = share * static_cast<float>(mTotal + 1);
        if (t < mNextDt)
            break;
    }
    // Rounding can put the last boundary just above 1, which makes the loop break one run short.
    if (std::fabs(t - 1.0f) < kEndTolerance && mTotal < mTimes)
    {
        mInnerAction->Update(1.0f);
        ++mTotal;
    }
    if (!mTarget)
        return;
    // The loop starts the inner action again even after the last run, so it has to be stopped
    // here.
    if (mTotal == mTimes)
        mInnerAction->Stop();
    else
        mInnerAction->Update(t - (mNextDt - share));
}
