// ZIKFabrik: an IK chain solved with FABRIK (forward-and-backward reaching): the captured positions
// are pulled alternately from the goal and from the fixed root until the tip is within
// "SolveAccuracy" or "MaxIterations" ran. A goal beyond 1.2 times the chain's length lays the chain
// straight toward it. With "CMEnabled" (the default) the chain's centre of mass is also drawn toward
// the world position of its centre-of-mass node.
#pragma once

#include "animation/ik/ZIKBase.h"
#include "core/ZSignal.h"

class ZIKFabrik : public ZIKBase
{
public:
    ZIKFabrik();
    ~ZIKFabrik() override;
    ZMetaData* GetMetaData() const override;

    void Solve() override;
    void Reset() override;
    void Restore() override;

    void SetPosition(const vec3& position) override { ZNode2D::SetPosition(position); }
    void DrawDebug() override { ZNode2D::DrawDebug(); }

    // The goal: the IK node's own position in world space.
    vec3 GetGoal();

    static void Reflect(ZMetaData& meta);

    ZSignal mOnDestroy;

private:
    vec3 TipOfChain() const;
    void ComputeCentreOfMass();
    float LimitedRotation(ZJointNode* joint, float r) const;
};
