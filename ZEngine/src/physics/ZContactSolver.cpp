#include "physics/ZContactSolver.h"

#include "math/MathUtils.h"
#include "physics/ZBody.h"
#include "physics/ZConstraint.h"
#include "physics/ZContact.h"
#include "physics/ZContactHandler.h"

#include <algorithm>

namespace
{
// No correction below this depth.
constexpr float kSlop = 0.005f;
// Position correction: this share of the excess depth, at most kMaxCorrection before division by K.
constexpr float kCorrectionFactor = 0.4f;
constexpr float kMaxCorrection = 0.2f;
// The angular position correction is radian-sized but RotateKeepingVelocity reads degrees: the turn
// applied is pi/180 of the rigid-body value. Bodies are tuned to this.
constexpr float kAngularCorrectionInDegrees = 1.0f;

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
    c.mBias = 0.0f;

    // The impulses carried from the previous sub-step are applied before solving (warm start). Left
    // unapplied, they would only loosen the accumulated clamp: a lifted box would be pulled back by
    // all that was carried, and the normal impulse of a resting box would grow without bound.
    const vec2 t(c.mNormal.y, -c.mNormal.x);
    ApplyImpulse(a, rA, b, rB, c.mNormal * c.mNormalImpulse + t * c.mTangentImpulse);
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

    const float crossA = Cross(c.mRA, n);
    const float crossB = Cross(c.mRB, n);
    const float k = iA + iB + IA * crossA * crossA + IB * crossB * crossB;
    if (k <= 0.0f)
        return;
    const float correction = std::clamp(kCorrectionFactor * (c.mDepth - kSlop), 0.0f, kMaxCorrection) / k;
    const vec2 push = n * correction;
    a->Move(push * iA);
    a->RotateKeepingVelocity(-IA * Cross(c.mRA, push) * kAngularCorrectionInDegrees);
    b->Move(push * -iB);
    b->RotateKeepingVelocity(IB * Cross(c.mRB, push) * kAngularCorrectionInDegrees);
}
