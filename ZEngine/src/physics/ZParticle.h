// ZParticle: a point mass moved by Verlet integration; its velocity is the displacement since the
// previous position (per physics sub-step). Plain value: copied inside vectors, held by pointer in bodies.
#pragma once

#include "math/vec2.h"

class ZMetaData;

class ZParticle
{
public:
    // Both positions at the origin, mass 1.
    ZParticle();
    // Mass 1, or 0 when fixed.
    ZParticle(const vec2& position, bool fixed);
    // The flag only zeroes the masses here: the particle is never marked fixed. A mass not above 0
    // gives inverse mass 0 (a massless particle), never an infinite one.
    ZParticle(const vec2& position, float mass, bool fixed);
    ZParticle(const ZParticle&) = default;
    ZParticle& operator=(const ZParticle&) = default;
    // Reports its death (gPlainObjectDestroyedHook): scripts may hold a particle of a body that goes.
    ~ZParticle();

    vec2& GetPosition() { return mPosition; }
    const vec2& GetPosition() const { return mPosition; }
    void SetPosition(const vec2& position, bool resetVelocity);
    // Shifts both positions: the velocity is kept.
    void Move(const vec2& delta);
    vec2 GetVelocity() const { return mPosition - mPrevPosition; }
    bool IsFixed() const { return mFixed; }
    void SetFixed(bool fixed) { mFixed = fixed; }

    // Verlet with the fixed damping 0.999, the only damping of free motion.
    void Integrate();

    static void Reflect(ZMetaData& meta);

    vec2 mPrevPosition;
    vec2 mPosition;
    // Kept for the data layout; nothing reads it.
    vec2 mSpare;
    float mMass = 1.0f;
    float mInvMass = 1.0f;
    bool mFixed = false;
};
