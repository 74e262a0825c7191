// ZSpring: keeps two particles at a rest length, correcting a fraction (the stiffness) of the error
// per update, shared by inverse mass. Also stored by value (joints keep vectors of springs).
#pragma once

#include "physics/ZConstraint.h"

class ZParticle;

class ZSpring : public ZConstraint
{
public:
    ZSpring() = default;
    // The rest length is the present distance (0 when a particle is missing).
    ZSpring(ZParticle* a, ZParticle* b, float stiffness);
    ZSpring(ZParticle* a, ZParticle* b, float restLength, float stiffness);
    ZSpring(const ZSpring&) = default;
    ZSpring& operator=(const ZSpring&) = default;
    // Reports its death (gPlainObjectDestroyedHook): a script's list may hold a spring the script let go.
    ~ZSpring() override;

    // Nothing while either particle is missing.
    void Update(float step) override;

    ZParticle* mA = nullptr;
    ZParticle* mB = nullptr;
    float mRestLength = 0.0f;
    float mStiffness = 1.0f;
};
