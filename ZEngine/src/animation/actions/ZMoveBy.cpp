/*
 * Fixes both ends of the move at the start and places the node between them at each update, so a
 * position set by other code during the run is overwritten.
 */
#include "animation/actions/ZMoveBy.h"

#include "core/ZMetaData.h"
#include "scene/ZNode2D.h"

ZMoveBy::ZMoveBy(float duration, const vec3& offset)
    : ZFiniteAction(duration)
    , mDelta(offset)
{
}

ZMetaData* ZMoveBy::GetMetaData() const
{
    return ::GetMetaData<ZMoveBy>();
}

void ZMoveBy::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (!target)
        return;
    mStartPosition = target->GetPosition();
    mEndPosition = mStartPosition + mDelta;
}

void ZMoveBy::Update(float t)
{
    if (mTarget)
        mTarget->SetPosition(mStartPosition + (mEndPosition - mStartPosition) * t);
}
