/*
 * Captures the node's scale at each start and keeps the end as constructed; going from 1 to 3,
 * progress 0.5 sets 2.
 */
#include "animation/actions/ZScaleTo.h"

#include "core/ZMetaData.h"
#include "scene/ZNode2D.h"

ZScaleTo::ZScaleTo(float duration, const vec2& scale)
    : ZFiniteAction(duration)
    , mEndScale(scale)
{
}

ZMetaData* ZScaleTo::GetMetaData() const
{
    return ::GetMetaData<ZScaleTo>();
}

void ZScaleTo::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (!target)
        return;
    mStartScale = target->GetScale();
}

void ZScaleTo::Update(float t)
{
    if (!mTarget)
        return;
    mTarget->SetScale(mStartScale + (mEndScale - mStartScale) * t);
}
