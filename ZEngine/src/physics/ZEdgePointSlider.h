// ZEdgePointSlider: holds a particle at a distance from a body's outline while letting it slide along
// it; the nearest outline spring is chosen again at every update.
#pragma once

#include "physics/ZConstraint.h"

class ZBody;
class ZParticle;

class ZEdgePointSlider : public ZConstraint
{
public:
    ZEdgePointSlider(ZParticle* point, ZBody* body, float distance, float stiffness);

    void Update(float step) override;

    ZParticle* mPoint;
    ZBody* mBody;
    // Null while the body has no outline springs.
    ZParticle* mA = nullptr;
    ZParticle* mB = nullptr;
    float mDistance;
    float mStiffness;
    float mCurrentDistance = 0.0f;

private:
    void PickEdge();
};
