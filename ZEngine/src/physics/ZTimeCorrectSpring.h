// ZTimeCorrectSpring: a spring whose stiffness is per second: each update corrects stiffness x step
// of the error.
#pragma once

#include "physics/ZSpring.h"

class ZTimeCorrectSpring : public ZSpring
{
public:
    ZTimeCorrectSpring() = default;
    // The rest length is the present distance.
    ZTimeCorrectSpring(ZParticle* a, ZParticle* b, float stiffness) : ZSpring(a, b, stiffness) {}

    void Update(float step) override;
};
