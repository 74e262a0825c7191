#include "animation/actions/ZRepeatForever.h"

#include "core/ZMetaData.h"

ZRepeatForever::ZRepeatForever(ZFiniteAction* inner)
    : mInnerAction(inner)
{
}

ZMetaData* ZRepeatForever::GetMetaData() const
{
    return ::GetMetaData<ZRepeatForever>();
}

void ZRepeatForever::StartWithTarget(ZNode2D* target)
{
    ZAction::StartWithTarget(target);
    if (target && mInnerAction)
        mInnerAction->StartWithTarget(target);
}

void ZRepeatForever::SetTarget(ZNode2D* target)
{
    ZAction::SetTarget(target);
    if (!target && mInnerAction)
        mInnerAction->SetTarget(nullptr);
}

void ZRepeatForever::Stop()
{
    // The inner action is left as it is.
    ZAction::Stop();
}

void ZRepeatForever::Step(float dt)
{
    if (!mTarget || !mInnerAction)
        return;
    mInnerAction->Step(dt);
    if (!mTarget || !mInnerAction->IsDone())
        return;
    const float overshoot = mInnerAction->GetOvershoot();
    mInnerAction->StartWithTarget(mTarget);
    // The start state first, then the time the last run went past its end.
    mInnerAction->Step(0.0f);
    if (mTarget)
        mInnerAction->Step(overshoot);
}
