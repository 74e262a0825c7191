// ZActionHandle: the running actions of one node, in the order they were added, with one reference
// each. The action manager makes one the first time an action runs on a node, keeps one reference
// and files it under the node's address; the node keeps the second through SetActionHandle.
//
// Stepping is re-entrant: an action's step may start or stop actions of this node, or destroy the node
// (which empties the list). Every action in the list when an update begins, and every one added during
// it, is stepped exactly once in that update unless it is removed before its turn; one removed during
// its own step finishes that step without a target and is released after it.
#pragma once

#include "core/ZObject.h"
#include "scene/ZAction.h"

#include <cstdint>
#include <vector>

class ZNode2D;

class ZActionHandle : public ZObject
{
public:
    explicit ZActionHandle(ZNode2D* target = nullptr);
    ~ZActionHandle() override;

    // Appends the action, starts it on the target and takes a reference; during an update the new
    // action is stepped in the same update.
    void AddAction(ZAction* action);
    // Steps every action once (nothing while the node is paused); finished actions leave the list.
    // The caller holds a reference: the node may let go of its own during a step.
    void Update(float dt);

    // Stops the action unless it is done, takes it out of the list and releases it.
    void RemoveActionAt(size_t index);
    void RemoveActionsByTag(int tag);
    void RemoveAllActions();

    ZAction* GetActionByTag(int tag) const;
    std::vector<ZAction*> GetActionsByTag(int tag) const;
    std::vector<ptr<ZAction>>& GetActions() { return mActions; }

    ZNode2D* GetTarget() const { return mTarget; }
    // Cleared (nothing) when the node goes away; the manager then drops the handle, or hands it to the
    // next node at the same address.
    void SetTarget(ZNode2D* target) { mTarget = target; }
    ZNode2D* GetTargetKey() const { return mTargetKey; }
    bool IsEmpty() const { return mActions.empty(); }
    bool IsUpdating() const { return mIsUpdating; }

private:
    // Takes the action out of the list at `index` during or outside an update.
    void Detach(size_t index);

    ZNode2D* mTarget = nullptr;
    // The address the manager files this handle under; kept after mTarget is cleared.
    ZNode2D* mTargetKey = nullptr;
    std::vector<ptr<ZAction>> mActions;
    bool mIsUpdating = false;
    // The action being stepped left the list during its own step.
    bool mCurrentRemoved = false;
    ZAction* mCurrentAction = nullptr;
    uint64_t mCurrentIndex = 0;
    // The loop bound: list entries still to be covered by the current update.
    uint64_t mStepCount = 0;
};
