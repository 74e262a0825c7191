/*
 * Pulls or pushes a particle until it is the wanted distance from a point fixed on an edge. The
 * constructor measures that point and each end's share of the correction once; Update reuses them,
 * so the attachment does not slide.
 */
#include "physics/ZEdgePointDistance.h"

#include "physics/ZParticle.h"

ZEdgePointDistance::ZEdgePointDistance(ZParticle* point, ZParticle* a, ZParticle* b, float distance,
                                       float stiffness)
    : mPoint(point), mA(a), mB(b), mDistance(distance), mStiffness(stiffness)
{
    const vec2 projection = ClosestPointOnSegment(a->mPosition, b->mPosition, point->mPosition, true);
    const float e = (a->mPosition - projection).Length();
    const float f = (b->mPosition - projection).Length();
    const float length = (a->mPosition - b->mPosition).Length();
    if (!(length > 0.0f))
        return;
    mT = e / length;
    // Both branches give each end the share of its nearness: on an edge of length 10 with the
    // projection 3 from A, A gets 0.7 and B 0.3.
    if (e > f)
    {
        mWeightA = 1.0f - e / length;
        mWeightB = e / length;
    }
    else
    {
        mWeightA = f / length;
        mWeightB = 1.0f - f / length;
    }
}

void ZEdgePointDistance::Update(float)
{
    const vec2 edge = mB->mPosition - mA->mPosition;
    const float edgeLength = edge.Length();
    const vec2 attach = edgeLength > 0.0f ? mA->mPosition + (edge / edgeLength) * edgeLength * mT : mA->mPosition;
    const vec2 l = attach - mPoint->mPosition;
    const float m = l.Length();
    if (m < 1e-6f)
        return;
    const float wp = mPoint->mInvMass;
    const float we = mA->mInvMass + mB->mInvMass;
    if (wp + we < 1e-6f)
        return;
    // Dividing by m makes l a unit direction: m 10, distance 6, stiffness 0.5 and wp = we = 1 give
    // k = 0.1, so the particle moves 1 towards the edge.
    const float k = mStiffness * (m - mDistance) / ((wp + we) * m);
    mPoint->mPosition += l * (k * wp);
    mA->mPosition -= l * (k * we * mWeightA);
    mB->mPosition -= l * (k * we * mWeightB);
}
