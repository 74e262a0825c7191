#include "physics/ZParticleBodyBallJoint.h"

#include "physics/ZParticle.h"

void ZParticleBodyBallJoint::Rebuild()
{
    mSprings.clear();
    mParticle = nullptr;
    mSource.Mark();
    mOther.Mark();
    ZBody* source = mSource.Get();
    ZBody* other = mOther.Get();
    if (!source || !other || mParticleIndex < 0 || static_cast<size_t>(mParticleIndex) >= source->mParticles.size())
        return;
    mParticle = source->mParticles[static_cast<size_t>(mParticleIndex)];
    mSprings.reserve(other->mParticles.size());
    for (ZParticle* particle : other->mParticles)
        mSprings.emplace_back(mParticle, particle, mStiffness);
}

void ZParticleBodyBallJoint::Solve(float step)
{
    if (mSource.IsStale() || mOther.IsStale())
        Rebuild();
    for (ZSpring& spring : mSprings)
        spring.Update(step);
}
