// ZPinJoint: pins a body at a fixed anchor near its centre with one spring from the anchor to every
// particle. The springs' rest lengths keep the body's shape and place as they were at the rebuild, so
// the body hangs there and may turn. When every spring is over-stretched in one solve the joint
// breaks (if it is breakable) and the body falls free until the next rebuild.
#pragma once

#include "math/vec2.h"
#include "physics/ZJoint.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"

#include <vector>

class ZPinJoint : public ZJoint
{
public:
    ZPinJoint() = default;
    ZPinJoint(const ZPinJoint&) = delete;
    ZPinJoint& operator=(const ZPinJoint&) = delete;

    // A green dot on the anchor.
    void DrawDebug() override;
    void Solve(float step) override;
    void Rebuild() override;

    ZBody* GetBody() const { return mBody.Get(); }
    void SetBody(ZBody* body) { mBody.Set(body); }
    const ZParticle& GetAnchor() const { return mAnchor; }
    const std::vector<ZSpring>& GetSprings() const { return mSprings; }
    bool IsBroken() const { return mBroken; }

    // Relative to the body's centroid at the rebuild.
    vec2 mAnchorOffset;
    // Of every spring made at the next rebuild.
    float mStiffness = 0.5f;
    // A joint that is not breakable never breaks.
    bool mBreakable = true;
    // A spring is over-stretched when |length^2 - rest length^2| exceeds it.
    float mBreakThreshold = 3.0f;
    // Set by an owner that forbids the body to sleep: when the body replaces its particles, which lets
    // it sleep again, the joint's own rebuild on them forbids it again.
    bool mKeepBodyAwake = false;

private:
    BodyLink mBody;
    ZParticle mAnchor;
    std::vector<ZSpring> mSprings;
    bool mBroken = false;
};
