/*
 * Keeps a particle at a set distance from the nearest outline edge of a body. Each Update picks
 * the edge afresh, projects the particle onto it and shares the correction among the three
 * particles by inverse mass and position along the edge.
 */
#include "physics/ZEdgePointSlider.h"

#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"

ZEdgePointSlider::ZEdgePointSlider(ZParticle* point, ZBody* body, float distance, float stiffness)
    : mPoint(point), mBody(body), mDistance(distance), mStiffness(stiffness)
{
    PickEdge();
}

void ZEdgePointSlider::PickEdge()
{
    mA = nullptr;
    mB = nullptr;
    if (!mBody || mBody->mOutlineSprings.empty())
        return;
    size_t index = 0;
    mBody->GetClosestEdgePoint(mPoint->mPosition, &index, nullptr);
    const ZSpring* spring = mBody->mOutlineSprings[index];
    mA = spring->mA;
    mB = spring->mB;
}

void ZEdgePointSlider::Update(float)
{
    PickEdge();
    if (!mA || !mB)
        return;
    const float wp = mPoint->mInvMass;
    const float wa = mA->mInvMass;
    const float wb = mB->mInvMass;
    const vec2 l = mB->mPosition - mA->mPosition;
    float t = 0.5f;
    // A nearly zero-length edge would divide by almost nothing, so its middle is used.
    if (l.LengthSq() >= 1e-12f)
    {
        t = (mPoint->mPosition - mA->mPosition).Dot(l) / l.LengthSq();
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    const vec2 n = mPoint->mPosition - (mA->mPosition + l * t);
    const float dist = n.Length();
    mCurrentDistance = dist;
    // The ends count by the square of their share: with inverse masses of 1 and t = 0.5, k is 1.5.
    // A gap of 3 at stiffness 1 gives lambda 2: the point moves 2, the edge 1.
    const float k = wp + wa * (1.0f - t) * (1.0f - t) + wb * t * t;
    if (k == 0.0f)
        return;
    const float lambda = mStiffness * (dist - mDistance) / k;
    if (lambda == 0.0f)
        return;
    // A particle exactly on the edge has no direction to be pushed in, so nothing moves.
    const vec2 unit = dist > 0.0f ? n / dist : vec2(0.0f, 0.0f);
    mPoint->mPosition -= unit * (wp * lambda);
    mA->mPosition += unit * ((1.0f - t) * wa * lambda);
    mB->mPosition += unit * (t * wb * lambda);
}
