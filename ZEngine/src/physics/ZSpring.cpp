/*
 * Pulls or pushes two particles along the line between them toward the rest length, moving each by
 * its share of inverse mass, so one with inverse mass 0 stays put.
 */
#include "physics/ZSpring.h"

#include "core/ZObjectHooks.h"
#include "physics/ZParticle.h"

ZSpring::ZSpring(ZParticle* a, ZParticle* b, float stiffness)
    : mA(a), mB(b), mRestLength(a && b ? (b->mPosition - a->mPosition).Length() : 0.0f), mStiffness(stiffness)
{
}

ZSpring::ZSpring(ZParticle* a, ZParticle* b, float restLength, float stiffness)
    : mA(a), mB(b), mRestLength(restLength), mStiffness(stiffness)
{
}

ZSpring::~ZSpring()
{
    if (gPlainObjectDestroyedHook)
        gPlainObjectDestroyedHook(this);
}

void ZSpring::Update(float)
{
    // A spring made without its particles (or given only one) holds nothing to move.
    if (!mA || !mB)
        return;
    const float wa = mA->mInvMass;
    const float wb = mB->mInvMass;
    const float w = wa + wb;
    if (w < 1e-6f)
        return;
    const vec2 d = mB->mPosition - mA->mPosition;
    const float length = d.Length();
    if (length < 1e-6f)
        return;
    // With stiffness 0.5, rest length 2, length 3 and inverse masses 0 and 1, k is 1/6, so the
    // second particle moves 0.5 and the first not at all.
    const float k = mStiffness * (length - mRestLength) / (w * length);
    mA->mPosition += d * (k * wa);
    mB->mPosition -= d * (k * wb);
}
