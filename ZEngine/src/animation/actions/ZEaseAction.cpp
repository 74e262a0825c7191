/*
 * Passes start, stop and loss of the node on to an inner action and feeds it eased progress;
 * without an inner action these steps are skipped.
 */
#include "animation/actions/ZEaseAction.h"

#include "core/ZMetaData.h"

ZEaseAction::ZEaseAction(ZEaseType type, ZFiniteAction* inner)
    : ZFiniteAction(inner ? inner->GetDuration() : 0.0f)
    , mEaseType(type)
    , mInnerAction(inner)
{
}

ZMetaData* ZEaseAction::GetMetaData() const
{
    return ::GetMetaData<ZEaseAction>();
}

void ZEaseAction::StartWithTarget(ZNode2D* target)
{
    ZFiniteAction::StartWithTarget(target);
    if (target && mInnerAction)
        mInnerAction->StartWithTarget(target);
}

void ZEaseAction::SetTarget(ZNode2D* target)
{
    ZFiniteAction::SetTarget(target);
    // Only a null target is passed on; the inner action gets its node through StartWithTarget.
    if (!target && mInnerAction)
        mInnerAction->SetTarget(nullptr);
}

void ZEaseAction::Stop()
{
    if (mInnerAction)
        mInnerAction->Stop();
    ZFiniteAction::Stop();
}

void ZEaseAction::Update(float t)
{
    if (mTarget && mInnerAction)
        mInnerAction->Update(ZEase::EaseTo(t, mEaseType, nullptr));
}
