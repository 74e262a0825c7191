/*
 * Captures the node's opacity at each start, then writes a value between it and the end opacity at
 * each update.
 */
#include "animation/actions/ZFadeTo.h"

#include "core/ZMetaData.h"
#include "scene/ZNode2D.h"

#include <algorithm>

ZFadeTo::ZFadeTo(float duration, float opacity)
    : ZFiniteAction(duration)
    , mEndOpacity(opacity)
{
}

ZMetaData* ZFadeTo::GetMetaData() const
{
    return ::GetMetaData<ZFadeTo>();
}

void ZFadeTo::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (!target)
        return;
    mStartOpacity = target->GetOpacity();
}

void ZFadeTo::Update(float t)
{
    if (!mTarget)
        return;
    // The result is clamped, not the end value: going from 0 to 2 reaches 1 halfway and stays
    // there.
    mTarget->SetOpacity(std::clamp(mStartOpacity + (mEndOpacity - mStartOpacity) * t, 0.0f, 1.0f));
}
