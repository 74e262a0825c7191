// ZPhysicsWorld: the particle-and-constraint world. This is the part the scene drives (its time
// scale for pausing, and the debug draw); the physics subsystem grows bodies, joints and stepping.
#pragma once

#include "core/ZObject.h"

class ZPhysicsWorld : public ZObject
{
public:
    // A value not greater than 0 is stored as 0.
    void SetTimeScale(float scale) { mTimeScale = scale > 0.0f ? scale : 0.0f; }
    float GetTimeScale() const { return mTimeScale; }

    // Sets the model matrix to identity, then draws every body's and joint's debug shapes.
    void DrawDebug();

private:
    float mTimeScale = 1.0f;
};
