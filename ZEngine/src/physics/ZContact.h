// ZContact: one touching point between two bodies, as the collision test found it: the vertex of body
// A (incident) against the edge of body B (reference), with the impulses the solver accumulates.
#pragma once

#include "math/vec2.h"

class ZBody;
class ZContactHandler;
class ZParticle;

struct ZContact
{
    void Disable() { mIgnore = true; }
    bool IsResolved() const { return mResolved; }
    ZBody* GetOtherBody(const ZBody* body) const { return body == mBodyA ? mBodyB : mBodyA; }

    // Dropped before it is kept, prepared or solved.
    bool mIgnore = false;
    bool mResolved = false;
    bool mNoCollision = true;
    ZBody* mBodyA = nullptr;
    ZBody* mBodyB = nullptr;
    void* mReserved = nullptr;
    ZParticle* mEdgeParticle1 = nullptr;
    ZParticle* mEdgeParticle2 = nullptr;
    ZParticle* mVertexParticle = nullptr;
    // Unit axis of least overlap, from B toward A.
    vec2 mNormal;
    float mDepth = 0.0f;
    // Where the contact acts: the vertex particle's position when the test ran.
    vec2 mPoint;
    vec2 mRA;
    vec2 mRB;
    float mNormalImpulse = 0.0f;
    float mTangentImpulse = 0.0f;
    // Carried with the other two from one sub-step to the next; nothing else writes it.
    float mReservedImpulse = 0.0f;
    float mNormalMass = 0.0f;
    float mTangentMass = 0.0f;
    // Target normal velocity: 0, the normal impulse only stops the approach.
    float mBias = 0.0f;
    ZContactHandler* mHandler = nullptr;
};
