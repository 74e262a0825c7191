/*
 * Fixes the end scale from the node's scale at each start, so every further run adds the change
 * again; updates write the whole scale, not a step.
 */
#include "animation/actions/ZScaleBy.h"

#include "core/ZMetaData.h"
#include "scene/ZNode2D.h"

ZScaleBy::ZScaleBy(float duration, const vec2& change)
    : ZFiniteAction(duration)
    , mDelta(change)
{
}

ZMetaData* ZScaleBy::GetMetaData() const
{
    return ::GetMetaData<ZScaleBy>();
}

void ZScaleBy::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (!target)
        return;
    mStartScale = target->GetScale();
    mEndScale = mStartScale + mDelta;
}

void ZScaleBy::Update(float t)
{
    if (!mTarget)
        return;
    mTarget->SetScale(mStartScale + (mEndScale - mStartScale) * t);
}
