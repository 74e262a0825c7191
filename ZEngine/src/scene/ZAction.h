// ZAction: a timed operation on a node, stepped once a frame by the node's action handle.
// The action classes (moves, fades, sequences, easing) derive from it.
#pragma once

#include "core/ZObject.h"

class ZNode2D;

class ZAction : public ZObject
{
public:
    ZAction() = default;

    // Called once when the action is added to a node's handle.
    virtual void StartWithTarget(ZNode2D* target) { mTarget = target; }
    // Called when the action is removed before it finished.
    virtual void Stop() { mTarget = nullptr; }
    virtual void Step(float /*dt*/) {}
    virtual bool IsDone() const { return true; }

    ZNode2D* GetTarget() const { return mTarget; }
    void SetTarget(ZNode2D* target) { mTarget = target; }
    int GetTag() const { return mTag; }
    void SetTag(int tag) { mTag = tag; }

protected:
    ZNode2D* mTarget = nullptr;
    int mTag = -1;
};
