// The joint components: each keeps one joint for its whole life, finds its bodies through the
// components of its node ("RigidBody", or "Rope" for the ball joint's own body), rebuilds the joint
// whenever the bodies or its settings change, and adds it to the physics world while play runs.
//   ZComponentPinJoint ("PinJoint"): pins the node's rigid body near its centre; may break.
//   ZComponentAngleJoint ("AngleJoint"): holds the rigid body at the rotation it had at the rebuild.
//   ZComponentPointBodyBallJoint ("PointBodyBallJoint"): ties one particle of the node's body (rigid
//   body or rope) to every particle of the rigid body of the node named by "OtherBodyPath".
// A joint whose body replaced its particles after the joint was built (a body that starts after the
// joint's node, or is reset inside a physics step) rebuilds on the new particles before it next solves.
#pragma once

#include "physics/ZAngleJoint.h"
#include "physics/ZParticleBodyBallJoint.h"
#include "core/ZWeak.h"
#include "physics/ZBody.h"
#include "physics/ZPinJoint.h"
#include "scene/ZComponent.h"

#include <string>

class ZPhysicsWorld;

class ZComponentPinJoint : public ZComponent
{
public:
    ZComponentPinJoint();
    ~ZComponentPinJoint() override = default;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnReset() override;
    void OnAdd() override;

    void SetupJoint();
    ZPinJoint* GetJoint() const { return mJoint.get(); }

    vec2 GetAnchorOffset() const { return mJoint->mAnchorOffset; }
    // Rebuilds the joint.
    void SetAnchorOffset(const vec2& offset);
    float GetCoeff() const { return mJoint->mStiffness; }
    // Taken by the springs of the next rebuild.
    void SetCoeff(float coeff) { mJoint->mStiffness = coeff; }
    float GetBreakeDist() const { return mJoint->mBreakThreshold; }
    void SetBreakeDist(float distance) { mJoint->mBreakThreshold = distance; }
    bool IsBreakeable() const { return mJoint->mBreakable; }
    void SetBreakeable(bool breakable) { mJoint->mBreakable = breakable; }

    static void Reflect(ZMetaData& meta);

private:
    ZPhysicsWorld* mWorld = nullptr;
    // The body found at the last rebuild; its rigid body may be removed (and free it) at any time.
    ZWeak<ZBody> mBody;
    ptr<ZPinJoint> mJoint;
};

class ZComponentAngleJoint : public ZComponent
{
public:
    ZComponentAngleJoint();
    ~ZComponentAngleJoint() override = default;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnAdd() override;

    void SetupJoint();
    ZAngleJoint* GetJoint() const { return mJoint.get(); }

    float GetCoeff() const { return mJoint->mCoefficient; }
    void SetCoeff(float coeff) { mJoint->mCoefficient = coeff; }

    static void Reflect(ZMetaData& meta);

private:
    ZPhysicsWorld* mWorld = nullptr;
    // The body found at the last rebuild; its rigid body may be removed (and free it) at any time.
    ZWeak<ZBody> mBody;
    ptr<ZAngleJoint> mJoint;
};

class ZComponentPointBodyBallJoint : public ZComponent
{
public:
    ZComponentPointBodyBallJoint();
    ~ZComponentPointBodyBallJoint() override = default;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnAdd() override;

    void SetupJoint();
    ZParticleBodyBallJoint* GetJoint() const { return mJoint.get(); }
    ZBody* GetOwnBody() const { return mOwnBody.Get(); }
    ZBody* GetOtherBody() const { return mOtherBody.Get(); }

    int GetParticleIndex() const { return mParticleIndex; }
    // Both rebuild the joint.
    void SetParticleIndex(int index);
    const std::string& GetOtherBodyPath() const { return mOtherBodyPath; }
    void SetOtherBodyPath(const std::string& path);

    static void Reflect(ZMetaData& meta);

private:
    ZPhysicsWorld* mWorld = nullptr;
    // Found at the last rebuild; their components may be removed (and free them) at any time.
    ZWeak<ZBody> mOwnBody;
    ZWeak<ZBody> mOtherBody;
    ptr<ZParticleBodyBallJoint> mJoint;
    int mParticleIndex = -1;
    std::string mOtherBodyPath;
};
