// ZEdgePointDistance: holds a particle at a distance from a fixed point of an edge (parameter t of
// the edge A-B, measured once at construction from the point's projection).
#pragma once

#include "physics/ZConstraint.h"

class ZParticle;

class ZEdgePointDistance : public ZConstraint
{
public:
    // On an edge of zero length the point is attached at A (t = 0).
    ZEdgePointDistance(ZParticle* point, ZParticle* a, ZParticle* b, float distance, float stiffness);

    void Update(float step) override;

    ZParticle* mPoint;
    ZParticle* mA;
    ZParticle* mB;
    float mDistance;
    float mStiffness;
    float mT = 0.0f;
    float mWeightA = 1.0f;
    float mWeightB = 0.0f;
};
