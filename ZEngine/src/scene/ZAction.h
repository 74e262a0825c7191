// ZAction: the root of timed actions, small objects that change one node over time or combine other
// actions. The node's action handle starts, steps and stops them; the action classes themselves
// (finite actions, node actions, composites) live with the animation code, which also registers them.
// Targets are borrowed: the node tells its handle when it goes away, and the handle clears them.
#pragma once

#include "core/ZObject.h"

class ZNode2D;

class ZAction : public ZObject
{
public:
    ZAction() = default;
    ZMetaData* GetMetaData() const override;

    // Sets the target and the initial target, running on, done off.
    virtual void StartWithTarget(ZNode2D* target);
    // Running off, done on.
    virtual void Stop();
    virtual bool IsRunning() const { return mRunning; }
    virtual bool IsDone() const { return mDone; }
    // Advances the action by dt seconds.
    virtual void Step(float dt) = 0;
    // Applies progress t (0 to 1) to the target.
    virtual void Update(float t) = 0;

    ZNode2D* GetTarget() const { return mTarget; }
    // Detaches the action (nothing) or points it elsewhere; an action without a target changes no node.
    // Composites detach their inner actions with them.
    virtual void SetTarget(ZNode2D* target) { mTarget = target; }
    ZNode2D* GetInitialTarget() const { return mInitialTarget; }
    int GetTag() const { return mTag; }
    void SetTag(int tag) { mTag = tag; }

protected:
    bool mRunning = false;
    bool mDone = false;
    int mTag = -1;
    ZNode2D* mTarget = nullptr;
    // The node of the last start; never cleared.
    ZNode2D* mInitialTarget = nullptr;
};
