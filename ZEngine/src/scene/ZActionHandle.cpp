#include "scene/ZActionHandle.h"

#include "scene/ZNode2D.h"

namespace
{
// Brings the stepping state back to rest when an update ends, also when an action's step throws.
struct UpdateScope
{
    bool& mIsUpdating;
    ZAction*& mCurrentAction;
    uint64_t& mCurrentIndex;
    uint64_t& mStepCount;
    ~UpdateScope()
    {
        mIsUpdating = false;
        mCurrentAction = nullptr;
        mCurrentIndex = 0;
        mStepCount = 0;
    }
};
} // namespace

ZActionHandle::ZActionHandle(ZNode2D* target)
    : mTarget(target)
    , mTargetKey(target)
{
}

ZActionHandle::~ZActionHandle()
{
    for (const ptr<ZAction>& action : mActions)
        if (action)
            action->SetTarget(nullptr);
}

void ZActionHandle::AddAction(ZAction* action)
{
    if (!action)
        return;
    mActions.emplace_back(action);
    action->StartWithTarget(mTarget);
    if (mIsUpdating)
        ++mStepCount;
}

void ZActionHandle::Update(float dt)
{
    if (mTarget && mTarget->IsPaused())
        return;
    mIsUpdating = true;
    mCurrentIndex = 0;
    mStepCount = mActions.size();
    UpdateScope scope{mIsUpdating, mCurrentAction, mCurrentIndex, mStepCount};
    while (mCurrentIndex < mStepCount && mCurrentIndex < mActions.size())
    {
        mCurrentRemoved = false;
        // Held for the step: an action removed during its own step is released after it.
        ptr<ZAction> current = mActions[mCurrentIndex];
        mCurrentAction = current.get();
        current->Step(dt);
        if (mCurrentRemoved)
            continue;
        if (current->IsDone())
        {
            // Removals before it during its step moved it down together with mCurrentIndex.
            mActions.erase(mActions.begin() + static_cast<std::ptrdiff_t>(mCurrentIndex));
            current->SetTarget(nullptr);
            if (mStepCount > 0)
                --mStepCount;
            continue;
        }
        ++mCurrentIndex;
    }
    mCurrentRemoved = false;
}

void ZActionHandle::Detach(size_t index)
{
    ZAction* action = mActions[index].get();
    if (mIsUpdating)
    {
        if (index < mCurrentIndex)
            --mCurrentIndex;
        else if (index == mCurrentIndex && action == mCurrentAction)
            mCurrentRemoved = true;
        if (mStepCount > 0)
            --mStepCount;
    }
    // No removed action keeps a pointer to the node: it may be started elsewhere and outlive it.
    action->SetTarget(nullptr);
    mActions.erase(mActions.begin() + static_cast<std::ptrdiff_t>(index));
}

void ZActionHandle::RemoveActionAt(size_t index)
{
    if (index >= mActions.size())
        return;
    ptr<ZAction> action = mActions[index];
    if (!action->IsDone())
        action->Stop();
    // Stop may have run script code that changed the list; find the action again.
    for (size_t i = 0; i < mActions.size(); ++i)
        if (mActions[i] == action)
        {
            Detach(i);
            break;
        }
}

void ZActionHandle::RemoveActionsByTag(int tag)
{
    for (size_t i = 0; i < mActions.size();)
    {
        if (mActions[i]->GetTag() == tag)
        {
            const size_t before = mActions.size();
            RemoveActionAt(i);
            if (mActions.size() < before)
                continue;
        }
        ++i;
    }
}

void ZActionHandle::RemoveAllActions()
{
    std::vector<ptr<ZAction>> removed;
    removed.swap(mActions);
    mStepCount = 0;
    for (const ptr<ZAction>& action : removed)
    {
        if (!action->IsDone())
            action->Stop();
        if (mIsUpdating && action.get() == mCurrentAction)
            mCurrentRemoved = true;
        action->SetTarget(nullptr);
    }
}

ZAction* ZActionHandle::GetActionByTag(int tag) const
{
    for (const ptr<ZAction>& action : mActions)
        if (action->GetTag() == tag)
            return action.get();
    return nullptr;
}

std::vector<ZAction*> ZActionHandle::GetActionsByTag(int tag) const
{
    std::vector<ZAction*> result;
    for (const ptr<ZAction>& action : mActions)
        if (action->GetTag() == tag)
            result.push_back(action.get());
    return result;
}
