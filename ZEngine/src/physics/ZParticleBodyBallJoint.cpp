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
    // The other body left the joint's world (its node went during play): the joint lets go rather than
    // tie the particle to a body that no longer moves with the world.
    if (ZBody* other = mOther.Get(); other && GetWorld() && other->GetWorld() != GetWorld())
    {
        mSprings.clear();
        mParticle = nullptr;
        mSource.Mark();
        mOther.Mark();
        return;
    }
    if (mSource.IsStale() || mOther.IsStale())
        Rebuild();
    for (ZSpring& spring : mSprings)
        spring.Update(step);
}
