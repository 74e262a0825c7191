/*
 * Holds a body to an immovable anchor through springs that Solve remakes when the body link is
 * stale and then relaxes in turn, each keeping the address of the joint's own mAnchor.
 */
#include "physics/ZPinJoint.h"

#include "math/vec4.h"
#include "render/ZRender.h"

#include <cmath>

void ZPinJoint::Rebuild()
{
    mSprings.clear();
    mAnchor.mFixed = true;
    mAnchor.mMass = 0.0f;
    mAnchor.mInvMass = 0.0f;
    mBroken = false;
    mBody.Mark();
    ZBody* body = mBody.Get();
    if (!body)
        return;
    mAnchor.mPosition = body->GetCentroid() + mAnchorOffset;
    mSprings.reserve(body->mParticles.size());
    for (ZParticle* particle : body->mParticles)
        mSprings.emplace_back(&mAnchor, particle, mStiffness);
}

void ZPinJoint::Solve(float step)
{
    if (mBody.IsStale())
    {
        Rebuild();
        // The body's rebuild let it sleep again; a body its owner keeps awake stays awake.
        if (mKeepBodyAwake && mBody.Get())
            mBody.Get()->mCanSleep = false;
    }
    if (mBroken || !mBody.Get())
        return;
    bool allStretched = true;
    for (ZSpring& spring : mSprings)
    {
        const float lengthSq = (spring.mA->mPosition - spring.mB->mPosition).LengthSq();
        // The negated test makes a NaN length count as not stretched. With rest length 2 and
        // threshold 3, a spring counts below length 1 and above about 2.65, so squeezing counts
        // too.
        if (!(std::fabs(lengthSq - spring.mRestLength * spring.mRestLength) > mBreakThreshold))
            allStretched = false;
        spring.Update(step);
    }
    if (allStretched && mBreakable)
        mBroken = true;
}

void ZPinJoint::DrawDebug()
{
    gRender.FillEllipse(mAnchor.mPosition, vec2(0.1f, 0.1f), vec4(0.0f, 1.0f, 0.0f, 1.0f), true, 16);
}
