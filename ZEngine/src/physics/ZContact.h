// ZContact: one touching point between two bodies, as the collision test found it: the vertex of body
// A (incident) against the edge of body B (reference), with the impulses the solver accumulates. Where
// a whole face of A rests on the edge, the one contact acts at the middle of the supporting segment
// and may also turn the bodies against each other, up to the normal impulse times half that segment,
// so one contact holds a face as two would.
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
    // Where the contact acts: the vertex's position at a corner, the middle of the supporting segment
    // (the touching face of A clipped to the edge) at a face.
    vec2 mPoint;
    vec2 mRA;
    vec2 mRB;
    float mNormalImpulse = 0.0f;
    float mTangentImpulse = 0.0f;
    // The accumulated turning impulse of a face contact (counter-clockwise on A), carried with the
    // other two.
    float mReservedImpulse = 0.0f;
    float mNormalMass = 0.0f;
    float mTangentMass = 0.0f;
    float mBias = 0.0f;
    ZContactHandler* mHandler = nullptr;
    // Half the length of the supporting segment: how far from the point the normal impulse may act,
    // which bounds the turning impulse. 0 at a corner.
    float mSpan = 0.0f;
};
