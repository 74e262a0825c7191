/*
 * Corrects the spring's error scaled by the step and, unlike the base update, needs both particles
 * set, since it reads them without a null test.
 */
#include "physics/ZTimeCorrectSpring.h"

#include "physics/ZParticle.h"

void ZTimeCorrectSpring::Update(float step)
{
    if (mA->mFixed && mB->mFixed)
        return;
    const float wa = mA->mInvMass;
    const float wb = mB->mInvMass;
    const float w = wa + wb;
    if (w <= 0.0f)
        return;
    const vec2 d = mB->mPosition - mA->mPosition;
    const float length = d.Length();
    if (length < 1e-6f)
        return;
    // Stiffness 2 with step 0.1 removes a fifth of the error.
    const float k = mStiffness * (length - mRestLength) / (length * w) * step;
    mA->mPosition += d * (k * wa);
    mB->mPosition -= d * (k * wb);
}
