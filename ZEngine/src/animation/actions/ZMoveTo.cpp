/*
 * Captures the start position at each start while the end stays as constructed, so a second run
 * from the end position leaves the node where it is.
 */
#include "animation/actions/ZMoveTo.h"

#include "core/ZMetaData.h"
#include "scene/ZNode2D.h"

ZMoveTo::ZMoveTo(float duration, const vec3& position)
    : ZFiniteAction(duration)
    , mEndPosition(position)
{
}

ZMetaData* ZMoveTo::GetMetaData() const
{
    return ::GetMetaData<ZMoveTo>();
}

void ZMoveTo::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (target)
        mStartPosition = target->GetPosition();
}

void ZMoveTo::Update(float t)
{
    if (mTarget)
        mTarget->SetPosition(mStartPosition + (mEndPosition - mStartPosition) * t);
}
