#include "scene/ZActionHandle.h"

#include <algorithm>

void ZActionHandle::AddAction(ZAction* action)
{
    if (!action)
        return;
    mActions.emplace_back(action);
    action->StartWithTarget(mTarget);
}

bool ZActionHandle::IsRemoved(const ZAction* action) const
{
    return std::find(mRemovedDuringStep.begin(), mRemovedDuringStep.end(), action) != mRemovedDuringStep.end();
}

void ZActionHandle::Step(float dt)
{
    mStepping = true;
    std::vector<ptr<ZAction>> snapshot = mActions;
    for (const ptr<ZAction>& action : snapshot)
    {
        if (IsRemoved(action.get()) || !action->GetTarget())
            continue;
        action->Step(dt);
    }
    mStepping = false;
    mRemovedDuringStep.clear();
    mActions.erase(std::remove_if(mActions.begin(), mActions.end(),
                                  [](const ptr<ZAction>& action) { return !action || action->IsDone(); }),
                   mActions.end());
}

ZAction* ZActionHandle::GetActionByTag(int tag) const
{
    for (const ptr<ZAction>& action : mActions)
    {
        if (action->GetTag() == tag && !IsRemoved(action.get()))
            return action.get();
    }
    return nullptr;
}

std::vector<ZAction*> ZActionHandle::GetActionsByTag(int tag) const
{
    std::vector<ZAction*> result;
    for (const ptr<ZAction>& action : mActions)
    {
        if (action->GetTag() == tag && !IsRemoved(action.get()))
            result.push_back(action.get());
    }
    return result;
}

void ZActionHandle::RemoveActionsByTag(int tag)
{
    std::vector<ptr<ZAction>> keep;
    std::vector<ptr<ZAction>> removed;
    for (const ptr<ZAction>& action : mActions)
        (action->GetTag() == tag ? removed : keep).push_back(action);
    mActions.swap(keep);
    for (const ptr<ZAction>& action : removed)
    {
        if (!action->IsDone())
            action->Stop();
        if (mStepping)
            mRemovedDuringStep.push_back(action.get());
    }
}

void ZActionHandle::RemoveAllActions()
{
    std::vector<ptr<ZAction>> removed;
    removed.swap(mActions);
    for (const ptr<ZAction>& action : removed)
    {
        if (!action->IsDone())
            action->Stop();
        action->SetTarget(nullptr);
        if (mStepping)
            mRemovedDuringStep.push_back(action.get());
    }
}
