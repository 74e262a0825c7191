// The action manager: one action handle per node that runs actions, stepped once per frame from
// the application update. A handle found empty is detached from its node and dropped.
#pragma once

#include "scene/ZActionHandle.h"
#include "core/ZObject.h"

#include <unordered_map>

class ZAction;
class ZNode2D;

class ZActionManager
{
public:
    static ZActionManager* Instance();

    // Finds or creates the node's handle, stores it in the node and starts the action on it.
    void AddAction(ZNode2D* node, ZAction* action);
    void Update(float dt);
    size_t GetHandlesCount() const { return mHandles.size(); }

private:
    ZActionManager() = default;

    std::unordered_map<ZNode2D*, ptr<ZActionHandle>> mHandles;
};
