/*
 * Runs node actions through one counted handle per node: a hook set during static initialisation
 * leads nodes to AddAction, and Update steps the handles and drops the empty ones.
 */
#include "animation/ZActionManager.h"

#include "scene/ZNode2D.h"
#include "scene/ZSceneHooks.h"

#include <vector>

namespace
{
// Nodes start their actions here.
const bool sStartActionHookSet = [] {
    gStartActionHook = [](ZNode2D* node, ZAction* action) { ZActionManager::Instance()->AddAction(node, action); };
    return true;
}();
} // namespace

ZActionManager* ZActionManager::Instance()
{
    static ZActionManager sInstance;
    return &sInstance;
}

void ZActionManager::AddAction(ZNode2D* node, ZAction* action)
{
    if (!node || !action)
        return;
    ptr<ZAction> keep(action);
    ptr<ZActionHandle>& handle = mHandles[node];
    if (!handle)
        handle = new ZActionHandle();
    handle->SetTarget(node);
    node->SetActionHandle(handle);
    handle->AddAction(action);
}

void ZActionManager::Update(float dt)
{
    if (mHandles.empty())
        return;
    // Stepping an action may start others and change mHandles, so the loop walks a copy, whose
    // references also keep each handle alive.
    std::vector<std::pair<ZNode2D*, ptr<ZActionHandle>>> handles(mHandles.begin(), mHandles.end());
    for (auto& [node, handle] : handles)
    {
        if (handle->GetTarget())
            handle->Step(dt);
        if (handle->IsEmpty())
        {
            // A node destroyed while it ran actions cleared the handle's target; never touch it then.
            if (handle->GetTarget() == node)
                node->SetActionHandle(nullptr);
            // Erasing needs only the pointer's value as a key, so it also works for a destroyed
            // node.
            mHandles.erase(node);
        }
    }
}
