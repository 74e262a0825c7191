// The action manager: one action handle per node that runs actions, filed under the node's address,
// stepped once per frame from the application update. A handle found empty is detached from its node
// and dropped in the same update; a handle whose node went away is taken over by the next node at that
// address, or dropped. Nodes reach it through ZNode2D::StartAction. Main thread only; stepping is
// re-entrant (actions and their script functions may start and stop actions and destroy nodes).
#pragma once

#include "core/ZObject.h"
#include "scene/ZActionHandle.h"

#include <unordered_map>
#include <vector>

class ZAction;
class ZNode2D;

class ZActionManager : public ZObject
{
public:
    static ZActionManager* Instance();

    // Runs the action on the node at once. An action already running on another node is refused
    // (logged): it would be stepped through a node that is not its own.
    void AddAction(ZNode2D* node, ZAction* action);
    void Update(float dt);
    // Stops and releases every action and drops every handle (at shutdown, before the script state goes).
    void Clear();

    size_t GetHandlesCount() const { return mHandles.size(); }
    ZActionHandle* GetHandle(ZNode2D* node) const;

private:
    ZActionManager() = default;

    // Node address -> its handle (borrowed; the reference is the one in mHandles).
    std::unordered_map<ZNode2D*, ZActionHandle*> mHandlesByTarget;
    // Every handle in creation order, one reference each.
    std::vector<ptr<ZActionHandle>> mHandles;
    // Handles found empty during one update; empty between updates.
    std::vector<ZActionHandle*> mEmptyHandles;
};
