#include "animation/actions/ZActionManager.h"

#include "core/ZLog.h"
#include "scene/ZNode2D.h"
#include "scene/ZSceneHooks.h"

#include <algorithm>

namespace
{
// Nodes start their actions here.
const bool sStartActionHookSet = [] {
    gStartActionHook = [](ZNode2D* node, ZAction* action) { ZActionManager::Instance()->AddAction(node, action); };
    return true;
}();

// Empties the scratch list when an update ends, also when a step throws.
struct EmptyListScope
{
    std::vector<ZActionHandle*>& mList;
    ~EmptyListScope() { mList.clear(); }
};
} // namespace

ZActionManager* ZActionManager::Instance()
{
    static ZActionManager* sInstance = [] {
        auto* manager = new ZActionManager();
        manager->Reference();
        return manager;
    }();
    return sInstance;
}

ZActionHandle* ZActionManager::GetHandle(ZNode2D* node) const
{
    auto found = mHandlesByTarget.find(node);
    return found == mHandlesByTarget.end() ? nullptr : found->second;
}

void ZActionManager::AddAction(ZNode2D* node, ZAction* action)
{
    if (!node || !action)
        return;
    // An action nobody else holds is released here when it is refused.
    ptr<ZAction> keep(action);
    if (action->IsRunning() && action->GetTarget() && action->GetTarget() != node)
    {
        LogWarning("ZActionManager: the action already runs on another node ('" + action->GetTarget()->GetName() +
                   "'); not started on '" + node->GetName() + "'");
        return;
    }
    ZActionHandle* handle = GetHandle(node);
    if (handle && !handle->GetTarget())
        handle->SetTarget(node); // the node that had this address went away; its handle serves this one
    if (!handle)
    {
        handle = new ZActionHandle(node);
        mHandles.emplace_back(handle);
        mHandlesByTarget[node] = handle;
    }
    if (node->GetActionHandle() != handle)
        node->SetActionHandle(handle);
    handle->AddAction(action);
}

void ZActionManager::Update(float dt)
{
    EmptyListScope scope{mEmptyHandles};
    // Handles made during this pass are first stepped in the next update.
    const size_t count = mHandles.size();
    for (size_t i = 0; i < count && i < mHandles.size(); ++i)
    {
        ptr<ZActionHandle> handle = mHandles[i];
        const bool wasEmpty = handle->IsEmpty();
        if (!wasEmpty)
            handle->Update(dt);
        if (wasEmpty || handle->IsEmpty())
            mEmptyHandles.push_back(handle.get());
    }
    for (ZActionHandle* handle : mEmptyHandles)
    {
        // An action started on its node later in the pass keeps the handle.
        if (!handle->IsEmpty())
            continue;
        if (ZNode2D* target = handle->GetTarget())
            target->SetActionHandle(nullptr);
        auto filed = mHandlesByTarget.find(handle->GetTargetKey());
        if (filed != mHandlesByTarget.end() && filed->second == handle)
            mHandlesByTarget.erase(filed);
        auto listed = std::find(mHandles.begin(), mHandles.end(), handle);
        if (listed != mHandles.end())
            mHandles.erase(listed);
    }
}

void ZActionManager::Clear()
{
    std::vector<ptr<ZActionHandle>> handles;
    handles.swap(mHandles);
    mHandlesByTarget.clear();
    for (const ptr<ZActionHandle>& handle : handles)
    {
        handle->RemoveAllActions();
        if (ZNode2D* target = handle->GetTarget())
            target->SetActionHandle(nullptr);
    }
}
