// ZAngularConstrait: keeps the bend at pivot b between segments a-b and b-c near a rest angle (or
// within a limit), and both segments at their construction lengths. Masses weigh the turns; a
// particle of mass 0 stays in place.
#pragma once

#include "physics/ZConstraint.h"

class ZParticle;

class ZAngularConstrait : public ZConstraint
{
public:
    ZAngularConstrait() = default;
    ZAngularConstrait(ZParticle* a, ZParticle* b, ZParticle* c, float stiffness);

    void Update(float step) override;

    ZParticle* mA = nullptr;
    ZParticle* mB = nullptr;
    ZParticle* mC = nullptr;
    float mLengthAB = 0.0f;
    float mLengthBC = 0.0f;
    float mStiffness = 0.0f;
    float mLimitStiffness = 1.0f;
    // Radians.
    float mRestAngle = 0.0f;
    float mLimit = 3.1415925f;
    bool mUseLimit = true;
    bool mKeepAngle = true;
};
