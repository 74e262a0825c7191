/*
 * Reduces the node's rotation to less than a full turn at the start and adds a growing part of the
 * angle to it: a node at 370 is set to 10 by an update with progress 0.
 */
#include "animation/actions/ZRotateBy.h"

#include "core/ZMetaData.h"
#include "scene/ZNode2D.h"

#include <cmath>

ZRotateBy::ZRotateBy(float duration, float angle)
    : ZFiniteAction(duration)
    , mAngle(angle)
{
}

ZMetaData* ZRotateBy::GetMetaData() const
{
    return ::GetMetaData<ZRotateBy>();
}

void ZRotateBy::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (!target)
        return;
    mStartAngle = std::fmod(target->GetRotation(), 360.0f);
    if (mAngle > 180.0f)
        mAngle -= 360.0f;
    if (mAngle < -180.0f)
        mAngle += 360.0f;
}

void ZRotateBy::Update(float t)
{
    if (!mTarget)
        return;
    mTarget->SetRotation(mStartAngle + mAngle * t);
}
