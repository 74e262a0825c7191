/*
 * Lays a cubic Bezier offset over a start position that StartWithTarget records and each Update
 * corrects.
 */
#include "animation/actions/ZBezierBy.h"

#include "core/ZMetaData.h"
#include "scene/ZNode2D.h"

ZBezierBy::ZBezierBy(float duration, const ZBezierActionConfig& config)
    : ZFiniteAction(duration)
    , mConfig(config)
{
}

ZMetaData* ZBezierBy::GetMetaData() const
{
    return ::GetMetaData<ZBezierBy>();
}

void ZBezierBy::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (!target)
        return;
    mStartPosition = target->GetPosition();
    mPreviousPosition = mStartPosition;
}

void ZBezierBy::Update(float t)
{
    if (!mTarget)
        return;
    // The start's own weight, s cubed, is left out because its offset is zero; at t = 0.5 the
    // weights are 0.375, 0.375 and 0.125.
    const float s = 1.0f - t;
    const vec3 point = mConfig.Control1Position * (3.0f * t * s * s) + mConfig.Control2Position * (3.0f * t * t * s) +
                       mConfig.EndPosition * (t * t * t);
    // Needs the position from before this step's move: if others moved the node by 5, the start
    // shifts by 5.
    mStartPosition += mTarget->GetPosition() - mPreviousPosition;
    const vec3 position = mStartPosition + point;
    mTarget->SetPosition(position);
    mPreviousPosition = position;
}
