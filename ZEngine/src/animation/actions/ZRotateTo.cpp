/*
 * Works out a signed turn at the start and adds a growing part of it to the start angle at each
 * update.
 */
#include "animation/actions/ZRotateTo.h"

#include "core/ZMetaData.h"
#include "scene/ZNode2D.h"

#include <cmath>

ZRotateTo::ZRotateTo(float duration, float angle)
    : ZFiniteAction(duration)
    , mAngle(angle)
{
}

ZMetaData* ZRotateTo::GetMetaData() const
{
    return ::GetMetaData<ZRotateTo>();
}

void ZRotateTo::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (!target)
        return;
    mStartAngle = std::fmod(target->GetRotation(), 360.0f);
    // From 350 to 10 the difference is -340, corrected to 20, so the node ends at 370 rather than
    // 10.
    float difference = mAngle - mStartAngle;
    if (difference > 180.0f)
        difference -= 360.0f;
    if (difference < -180.0f)
        difference += 360.0f;
    mDiffAngle = difference;
}

void ZRotateTo::Update(float t)
{
    if (!mTarget)
        return;
    mTarget->SetRotation(mStartAngle + mDiffAngle * t);
}
