// ZActionHandle: the running actions of one node, in the order they were added. Created by the
// action manager the first time an action runs on a node; the node keeps it through SetActionHandle.
#pragma once

#include "scene/ZAction.h"
#include "core/ZObject.h"

#include <vector>

class ZNode2D;

class ZActionHandle : public ZObject
{
public:
    ZActionHandle() = default;

    void SetTarget(ZNode2D* target) { mTarget = target; }
    ZNode2D* GetTarget() const { return mTarget; }

    void AddAction(ZAction* action);
    // Steps every action once; finished actions are removed after their step.
    void Step(float dt);

    ZAction* GetActionByTag(int tag) const;
    std::vector<ZAction*> GetActionsByTag(int tag) const;
    void RemoveActionsByTag(int tag);
    // Stops every unfinished action and releases it; one being stepped right now is only detached
    // and released after its step.
    void RemoveAllActions();

    std::vector<ptr<ZAction>>& GetActions() { return mActions; }
    bool IsEmpty() const { return mActions.empty(); }

private:
    bool IsRemoved(const ZAction* action) const;

    ZNode2D* mTarget = nullptr;
    std::vector<ptr<ZAction>> mActions;
    // Actions removed while the handle was stepping; skipped by lookups until the step ends.
    std::vector<ZAction*> mRemovedDuringStep;
    bool mStepping = false;
};
