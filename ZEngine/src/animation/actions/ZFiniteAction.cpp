/*
 * Keeps the clock of a timed action: a start clears it, each step adds time and passes on the
 * progress, and the step that reaches the duration stops the action.
 */
#include "animation/actions/ZFiniteAction.h"

#include "core/ZMetaData.h"

#include <algorithm>
#include <limits>

ZFiniteAction::ZFiniteAction(float duration)
    : mDuration(UsableDuration(duration))
{
}

ZMetaData* ZFiniteAction::GetMetaData() const
{
    return ::GetMetaData<ZFiniteAction>();
}

void ZFiniteAction::StartWithTarget(ZNode2D* target)
{
    ZAction::StartWithTarget(target);
    mElapsed = 0.0f;
    mOvershoot = 0.0f;
}

void ZFiniteAction::Stop()
{
    ZAction::Stop();
    mElapsed = mDuration;
}

void ZFiniteAction::Step(float dt)
{
    mElapsed += dt;
    const float t = std::min(mElapsed / std::max(mDuration, kMinDuration), 1.0f);
    Update(t);
    // The update may have stopped the action itself (elapsed = duration, so no overshoot).
    if (mElapsed >= mDuration)
    {
        // Taken before Stop, which sets the elapsed time to the duration: 2.5 elapsed in an action
        // of 2 keeps 0.5.
        mOvershoot = std::clamp(mElapsed - mDuration, 0.0f, std::numeric_limits<float>::max());
        Stop();
    }
}
