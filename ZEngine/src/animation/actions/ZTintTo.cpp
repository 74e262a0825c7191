/*
 * Captures the node's colour at each start and crossfades from it to the end colour.
 */
#include "animation/actions/ZTintTo.h"

#include "core/ZColors.h"
#include "core/ZMetaData.h"
#include "scene/ZNode2D.h"

ZTintTo::ZTintTo(float duration, const ZColor& color)
    : ZFiniteAction(duration)
    , mEndColor(color)
{
}

ZMetaData* ZTintTo::GetMetaData() const
{
    return ::GetMetaData<ZTintTo>();
}

void ZTintTo::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (!target)
        return;
    mStartColor = target->GetColor();
}

void ZTintTo::Update(float t)
{
    if (!mTarget)
        return;
    // The weights add up to 1: at progress 0.25, three quarters of the start colour meet one
    // quarter of the end colour.
    mTarget->SetColor(AddClamped(mStartColor * (1.0f - t), mEndColor * t));
}
