/*
 * Turns absolute curve points into offsets at each start, then leaves the motion to the base
 * class.
 */
#include "animation/actions/ZBezierTo.h"

#include "core/ZMetaData.h"

ZBezierTo::ZBezierTo(float duration, const ZBezierActionConfig& config)
    : ZBezierBy(duration, config)
    , mAbsoluteConfig(config)
{
}

ZMetaData* ZBezierTo::GetMetaData() const
{
    return ::GetMetaData<ZBezierTo>();
}

void ZBezierTo::StartWithTarget(ZNode2D* target)
{
    // Goes first because it records mStartPosition; with a start of 30, an absolute end of 100
    // becomes 70.
    ZBezierBy::StartWithTarget(target);
    if (!target)
        return;
    mConfig.Control1Position = mAbsoluteConfig.Control1Position - mStartPosition;
    mConfig.Control2Position = mAbsoluteConfig.Control2Position - mStartPosition;
    mConfig.EndPosition = mAbsoluteConfig.EndPosition - mStartPosition;
}
