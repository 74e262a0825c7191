// ZJoint: the base of the joints the world solves after the contacts of every sub-step. The joint
// kinds (pin, angle, ball) derive from it.
#pragma once

#include "physics/ZPhysicsWorldEntity.h"

class ZJoint : public ZPhysicsWorldEntity
{
public:
    // Once per sub-step, with the full step length.
    virtual void Solve(float step) { (void)step; }
    virtual void DrawDebug() {}
};
