// ZComponentAnimator (component name "Animator"): plays one ".zan" animation on the subtree of its
// node. Its time comes from its own clock, advanced every frame, or, when "SyncWithPhysics" is on and
// the subtree holds a rigid body that is not dynamic, from the physics world's clock, advanced every
// physics sub-step; then the animated non-dynamic bodies follow their nodes so that animated platforms
// push what they touch. With "PlayOnSceneStart" the animation starts at the first advance after the
// scene starts and returns to its first pose when the scene stops.
#pragma once

#include "animation/ZAnimation.h"
#include "core/ZClock.h"
#include "scene/ZComponent.h"

#include <cstdint>
#include <string>

class ZNode2D;

class ZComponentAnimator : public ZComponent
{
public:
    ZComponentAnimator();
    ~ZComponentAnimator() override;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnUpdate(float dt) override;
    void OnOwnerChanged() override;

    std::string GetAnimationName() const;
    // The name comes from the descriptor: a written level gives it back, and it is ignored.
    void SetAnimationName(const std::string&) {}
    const std::string& GetFilePath() const { return mFilePath; }
    void SetFilePath(const std::string& path);
    bool GetPlayOnSceneStart() const { return mPlayOnSceneStart; }
    void SetPlayOnSceneStart(bool play) { mPlayOnSceneStart = play; }
    // "Normal", "PingPong" or "Loop"; other names keep the mode, which still reaches the animation.
    std::string GetPlaybackMode();
    void SetPlaybackMode(const std::string& mode);
    // "Forward" or "Backward".
    std::string GetPlaybackDirection();
    void SetPlaybackDirection(const std::string& direction);
    bool GetSyncWithPhysics() const { return mSyncWithPhysics; }
    void SetSyncWithPhysics(bool sync) { mSyncWithPhysics = sync; }

    ZAnimation* GetAnimation() const { return mAnimation.get(); }
    bool IsSyncedWithPhysics() const { return mSyncedWithPhysics; }
    ZClock& GetClock() { return mClock; }

    // Whether the node, or else the first of its descendants that answers, has a rigid body that is
    // not dynamic.
    static bool HasNonDynamicRigidBody(ZNode2D* node);
    // Moves every non-dynamic rigid body of the subtree to its node's place, with a matching velocity.
    static void SyncRigidBodies(ZNode2D* node);

    static void Reflect(ZMetaData& meta);

private:
    void Advance();
    void Unsync();

    bool mSyncWithPhysics = true;
    bool mPlayOnSceneStart = false;
    bool mPendingPlay = false;
    bool mSyncedWithPhysics = false;
    int32_t mPlaybackMode = 0;
    int32_t mPlaybackDirection = 0;
    std::string mFilePath;
    ptr<ZAnimation> mAnimation;
    ptr<ZAnimationDescriptor> mDescriptor;
    ZClock mClock;
};
