#include "physics/ZContactSolver.h"

#include "math/MathUtils.h"
#include "physics/ZBody.h"
#include "physics/ZConstraint.h"
#include "physics/ZContact.h"
#include "physics/ZContactHandler.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"

#include <algorithm>

namespace
{
// No correction below this depth.
constexpr float kSlop = 0.005f;
// Gravity shifts a body's particles before the contacts act, and the Verlet step carries the shift on
// as velocity, so a body at rest sinks by (1 + damping) shifts in every sub-step. The velocity pass
// asks for the separating velocity that cancels the difference of the two bodies' shifts along the
// normal in the next sub-step ((1 + damping) / damping shifts): a resting contact then holds its depth
// instead of leaving the sinking to the position pass, which hands its push up a stack only one box
// per sub-step (each box would rest deeper than the one above it).
constexpr float kVerletDamping = 0.999f;
constexpr float kGravityLead = (1.0f + kVerletDamping) / kVerletDamping;
// Position correction: this share of the excess depth, at most kMaxCorrection before division by K.
constexpr float kCorrectionFactor = 0.4f;
constexpr float kMaxCorrection = 0.2f;
// The angular position correction is radian-sized but RotateKeepingVelocity reads degrees: the turn
// applied is pi/180 of the rigid-body value. Bodies are tuned to this.
constexpr float kAngularCorrectionInDegrees = 1.0f;

// What the world's gravity shifts every particle of the body by in a sub-step (ZBody::ApplyForces).
vec2 GravityShift(const ZBody* body)
{
    const ZPhysicsWorld* world = body->GetWorld();
    if (!world || !body->mGravityEnabled || body->mType == ZBody::Static || body->mFreezeed)
        return vec2();
    return world->GetGravityDirection() * (world->GetGravity() * body->mGravityScale);
}

// The position correction's move: ZBody::Move without its threshold. A resting contact's correction
// is mostly below the 0.001 that Move ignores, and contacts would then rest up to 0.01 deep. It wakes
// the body when Move would have.
void Push(ZBody* body, const vec2& d)
{
    if (d.LengthSq() >= 1e-6f)
        body->Move(d);
    else if (d.x != 0.0f || d.y != 0.0f)
        body->Shift(d);
}

// Velocity of the body point at offset r (angular velocity clockwise per sub-step).
vec2 PointVelocity(const ZBody* body, const vec2& r)
{
    const vec2& v = body->mLinearVelocity;
    const float w = body->mAngularVelocity;
    return { v.x + r.y * w, v.y - r.x * w };
}

void ApplyImpulse(ZBody* a, const vec2& rA, ZBody* b, const vec2& rB, const vec2& impulse)
{
    a->AddLinearVelocity(impulse * a->mInvMass);
    a->SubAngularVelocity(a->mInvInertia * Cross(rA, impulse));
    b->SubLinearVelocity(impulse * b->mInvMass);
    b->AddAngularVelocity(b->mInvInertia * Cross(rB, impulse));
}

// A turning impulse, counter-clockwise on A and clockwise on B.
void ApplyTurn(ZBody* a, ZBody* b, float turn)
{
    a->SubAngularVelocity(a->mInvInertia * turn);
    b->AddAngularVelocity(b->mInvInertia * turn);
}
} // namespace

void PrepareContact(ZContact& c, ZContactHandler&)
{
    ZBody* a = c.mBodyA;
    ZBody* b = c.mBodyB;
    const vec2 rA = c.mPoint - a->mPosition;
    const vec2 rB = c.mPoint - b->mPosition;
    const float crossA = Cross(rA, c.mNormal);
    const float crossB = Cross(rB, c.mNormal);
    const float dotA = rA.Dot(c.mNormal);
    const float dotB = rB.Dot(c.mNormal);
    const float linear = a->mInvMass + b->mInvMass;
    const float normal = linear + a->mInvInertia * crossA * crossA + b->mInvInertia * crossB * crossB;
    const float tangent = linear + a->mInvInertia * dotA * dotA + b->mInvInertia * dotB * dotB;
    // Two massless bodies: a zero effective mass makes the contact do nothing (no 1/0).
    c.mNormalMass = normal > 0.0f ? 1.0f / normal : 0.0f;
    c.mTangentMass = tangent > 0.0f ? 1.0f / tangent : 0.0f;
    c.mBias = std::max((GravityShift(a) - GravityShift(b)).Dot(c.mNormal), 0.0f) * kGravityLead;

    const ZPhysicsWorld* world = a->GetWorld();
    if (!world || world->GetWarmStarting() == ZWarmStarting::Apply)
    {
        const vec2 t(c.mNormal.y, -c.mNormal.x);
        ApplyImpulse(a, rA, b, rB, c.mNormal * c.mNormalImpulse + t * c.mTangentImpulse);
        ApplyTurn(a, b, c.mReservedImpulse);
    }
}

void SolveContact(ZContact& c, ZContactHandler& handler)
{
    ZBody* a = c.mBodyA;
    ZBody* b = c.mBodyB;
    const float iA = a->mInvMass;
    const float iB = b->mInvMass;
    const float IA = a->mInvInertia;
    const float IB = b->mInvInertia;
    c.mRA = c.mPoint - a->mPosition;
    c.mRB = c.mPoint - b->mPosition;
    const vec2& n = c.mNormal;

    vec2 relative = PointVelocity(a, c.mRA) - PointVelocity(b, c.mRB);
    float lambda = c.mNormalMass * (c.mBias - relative.Dot(n));
    const float oldNormal = c.mNormalImpulse;
    c.mNormalImpulse = std::max(oldNormal + lambda, 0.0f);
    lambda = c.mNormalImpulse - oldNormal;
    ApplyImpulse(a, c.mRA, b, c.mRB, n * lambda);

    relative = PointVelocity(a, c.mRA) - PointVelocity(b, c.mRB);
    const vec2 t(n.y, -n.x);
    float lambdaT = c.mTangentMass * -relative.Dot(t);
    const float limit = handler.mFriction * c.mNormalImpulse;
    const float oldTangent = c.mTangentImpulse;
    c.mTangentImpulse = std::clamp(oldTangent + lambdaT, -limit, limit);
    lambdaT = c.mTangentImpulse - oldTangent;
    ApplyImpulse(a, c.mRA, b, c.mRB, t * lambdaT);

    // A face contact also stops the bodies turning against each other, as long as the normal impulse
    // could do that acting anywhere on the supporting segment.
    const float turnMass = IA + IB;
    if (turnMass > 0.0f)
    {
        const float relativeTurn = b->mAngularVelocity - a->mAngularVelocity;
        const float limitTurn = c.mSpan * c.mNormalImpulse;
        const float oldTurn = c.mReservedImpulse;
        c.mReservedImpulse = std::clamp(oldTurn - relativeTurn / turnMass, -limitTurn, limitTurn);
        ApplyTurn(a, b, c.mReservedImpulse - oldTurn);
    }

    const float crossA = Cross(c.mRA, n);
    const float crossB = Cross(c.mRB, n);
    const float k = iA + iB + IA * crossA * crossA + IB * crossB * crossB;
    if (k <= 0.0f)
        return;
    const float correction = std::clamp(kCorrectionFactor * (c.mDepth - kSlop), 0.0f, kMaxCorrection) / k;
    const vec2 push = n * correction;
    Push(a, push * iA);
    a->RotateKeepingVelocity(-IA * Cross(c.mRA, push) * kAngularCorrectionInDegrees);
    Push(b, push * -iB);
    b->RotateKeepingVelocity(IB * Cross(c.mRB, push) * kAngularCorrectionInDegrees);
}
