// ZParticleBodyBallJoint: ties one particle of a body (a rope or cloth end) to every particle of
// another body with springs whose rest lengths are the distances at the rebuild. As every particle
// carries its body's mass, the springs share each correction between the bodies by mass.
// A joint in a world whose other body is not in that world holds nothing: it ties again at the next
// rebuild with the other body back in the world.
#pragma once

#include "physics/ZJoint.h"
#include "physics/ZSpring.h"

#include <vector>

class ZParticle;

class ZParticleBodyBallJoint : public ZJoint
{
public:
    void Solve(float step) override;
    // Without both bodies, or with an index outside the source body's particles, the joint has no
    // springs and does nothing.
    void Rebuild() override;

    ZBody* GetSourceBody() const { return mSource.Get(); }
    void SetSourceBody(ZBody* body) { mSource.Set(body); }
    ZBody* GetOtherBody() const { return mOther.Get(); }
    void SetOtherBody(ZBody* body) { mOther.Set(body); }
    ZParticle* GetParticle() const { return mParticle; }
    const std::vector<ZSpring>& GetSprings() const { return mSprings; }

    int mParticleIndex = 0;
    float mStiffness = 0.5f;

private:
    BodyLink mSource;
    BodyLink mOther;
    ZParticle* mParticle = nullptr;
    std::vector<ZSpring> mSprings;
};
