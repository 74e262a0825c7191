// ZComponentFollower: makes a physical node hop after a target. Whenever the node's rigid body
// touches anything, the next update kicks it on a ballistic arc that rises JumpHeight above the
// higher of its start and the target (found by unique name under the node's parent) and comes down
// on the target. The contact listener is installed on the "RigidBody" body when the follower is
// added and taken off again when the follower goes.
#pragma once

#include "core/ptr.h"
#include "scene/ZComponent.h"

#include <memory>
#include <string>

class ZBody;
class ZContactListenerCustom;

class ZComponentFollower : public ZComponent
{
public:
    ZComponentFollower();
    ~ZComponentFollower() override;
    ZMetaData* GetMetaData() const override;

    void OnAdd() override;
    void OnRemove() override;
    void OnUpdate(float dt) override;

    std::string GetTargetName() const { return mTargetName; }
    void SetTargetName(const std::string& name) { mTargetName = name; }
    float GetJumpHeight() const { return mJumpHeight; }
    void SetJumpHeight(float height) { mJumpHeight = height; }
    float GetJumpCoeff() const { return mJumpCoeff; }
    void SetJumpCoeff(float coeff) { mJumpCoeff = coeff; }
    bool IsTouched() const { return mTouched; }

    static void Reflect(ZMetaData& meta);

private:
    void Unhook();

    std::string mTargetName;
    float mJumpHeight = 5.0f;
    float mJumpCoeff = 1.4f;
    // Set by the body's contact listener, cleared by the next update.
    bool mTouched = false;
    // The body this follower listens to, and its listener while the body still holds it.
    ptr<ZBody> mBody;
    std::unique_ptr<ZContactListenerCustom> mListener;
};
