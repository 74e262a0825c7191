// ZComponentTavik: the component that makes a node the player creature. It owns the creature's soft
// body, puts it into the physics world while the scene plays, keeps the node on the body's centre,
// and holds what the creature is: its tunable parameters, health with death and respawn, movement
// input, the switches of its actions with their "Tavik:" notifications, and the keyboard handler.
// What it does inside each physics sub-step is in ZComponentTavikMovement.cpp (forces, rolling, the
// grab wave, jump and throw); what it does on contacts (its collision test and solver against solid
// bodies, spikes, grab spikes, dropping held bodies) in ZComponentTavikContacts.cpp.
// Main thread only; the hooks run inside the world's step.
#pragma once

#include "core/Any.h"
#include "core/ptr.h"
#include "math/vec2.h"
#include "physics/ZContact.h"
#include "physics/ZContactListener.h"
#include "physics/ZEdgePointDistance.h"
#include "physics/ZEdgePointSlider.h"
#include "scene/ZComponent.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class ZBody;
class ZContactHandler;
class ZEventListenerKeyboard;
class ZKeyboardEvent;
class ZParticle;
class ZPhysicsWorld;
class ZPhysicsWorldEntity;
class ZTavikBody;

// What the grab wave keeps of one held body.
struct ZTavikWaveHold
{
    vec2 mLocalOffset;
    float mBaseAngle = 0.0f;
    float mAngleOffset = 0.0f;
    float mRadiusAddition = 0.0f;
    float mReserved = 0.0f;
    float mMass = 0.0f;
    vec2 mVelocity;
    vec2 mVelocityChange;
    vec2 mTargetPoint;
    vec2 mStep;
    float mStepCount = 0.0f;
};

// A spike: a creature particle kept on another body's outline, with the pull's ramp (0 after a jump,
// back to 1 over one second of physics time).
struct ZTavikSpikeLink
{
    ZEdgePointSlider mSlider;
    float mRamp = 1.0f;
};

// A grab spike: a creature particle tied to a fixed point of an edge of the body it holds.
struct ZTavikGrabSpikeLink
{
    ZEdgePointDistance mLink;
    ZBody* mBody = nullptr;
    // The body's rebuild count when the link was made: a body that dropped its particles since has
    // none of the two the link ties to.
    uint64_t mRebuildCount = 0;
};

class ZComponentTavik : public ZComponent, public ZContactListener
{
public:
    ZComponentTavik();
    ~ZComponentTavik() override;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnAdd() override;
    void OnRemove() override;
    void OnUpdate(float dt) override;
    void OnContact(ZContact& contact) override;

    void CreateBody(const vec2& position);
    void ResetState();

    void Hit(float amount);
    void Heal(float amount);
    void Kill();

    void StartMoving(float direction);
    void StopMoving();
    void OnKeyboardEvent(ZKeyboardEvent* event);

    void SetKeyboardControlsEnabled(bool on);
    bool IsKeyboardControlsEnabled() const { return mKeyboardControlsEnabled; }
    void SetControlsEnabled(bool on);
    bool IsControlsEnabled() const { return mControlsEnabled; }
    void SetSqueezeEnabled(bool on);
    void SetAntiGravityEnabled(bool on);
    void EnableSpikes(bool on);
    void SetGrabSpikesEnabled(bool on);
    void SetGrabWaveEnabled(bool on);

    // Movement per sub-step, jump and throw.
    void OnBodyApplyForces();
    vec2 GetJumpDirection() const;
    bool IsCanJumpNow(const vec2& direction) const;
    bool IsCanJumpNow() const { return IsCanJumpNow(GetJumpDirection()); }
    void Jump(const vec2& direction);
    void Jump() { Jump(GetJumpDirection()); }
    void ThrowConnectedBodies();

    // Contacts, spikes and grabbing.
    void OnBodyIntegrated(ZBody* body);
    static bool CollideWithSolid(ZBody* a, ZBody* b, std::vector<ZContact>& out);
    static void SolveSolidContact(ZContact& contact, ZContactHandler& handler);
    float ContactFriction(ZParticle* particle);
    void OnEntityRemoving(ZPhysicsWorldEntity* entity);
    void DropConnected(ZBody* body);
    void DropAllConnected();
    bool IsBodyConnected(ZBody* body) const;
    bool IsAnyBodyConnected() const;

    ZTavikBody* GetBody() const { return mBody.get(); }
    float GetHealth() const { return mHealth; }
    float GetMaxHealth() const { return mMaxHealth; }
    bool IsDead() const { return mDead; }
    const vec2& GetRespawnPosition() const { return mRespawnPosition; }
    void SetRespawnPosition(const vec2& position) { mRespawnPosition = position; }
    bool IsMoving() const { return mMoveLeft || mMoveRight; }
    float GetMovingDirection() const { return mMovingDirection; }
    bool IsSpikesEnabled() const { return mSpikesEnabled; }
    bool IsGrabSpikesEnabled() const { return mGrabSpikesEnabled; }
    bool IsGrabWaveEnabled() const { return mGrabWaveEnabled; }
    bool IsAntiGravityEnabled() const { return mAntiGravityEnabled; }
    bool IsSqueezeEnabled() const { return mSqueezeEnabled; }
    bool IsAnySpikesEnabled() const { return mSpikesEnabled || mGrabSpikesEnabled; }
    bool IsTouching() const { return mTouching; }
    bool IsNearSurface() const { return mNearSurface; }
    const vec2& GetClosestPoint() const { return mClosestPoint; }

    // Reflected properties.
    bool GetEasyControlsEnabled() const { return mEasyControlsEnabled; }
    void SetEasyControlsEnabled(bool on) { mEasyControlsEnabled = on; }
    float GetMoveSpeed() const { return mMoveSpeed; }
    void SetMoveSpeed(float v) { mMoveSpeed = v; }
    float GetRotationSpeed() const { return mRotationSpeed; }
    void SetRotationSpeed(float v) { mRotationSpeed = v; }
    float GetDownRotationSpeed() const { return mDownRotationSpeed; }
    void SetDownRotationSpeed(float v) { mDownRotationSpeed = v; }
    float GetJumpImpulse() const { return mJumpImpulse; }
    void SetJumpImpulse(float v) { mJumpImpulse = v; }
    float GetMass() const;
    void SetMass(float v);
    float GetRadius() const;
    void SetRadius(float v);
    float GetHairLength() const;
    void SetHairLength(float v);
    float GetGravityScale() const { return mGravityScale; }
    void SetGravityScale(float v) { mGravityScale = v; }
    float GetExplodeImpulse() const { return mExplodeImpulse; }
    void SetExplodeImpulse(float v) { mExplodeImpulse = v; }
    float GetExplodeResponseImpulse() const { return mExplodeResponseImpulse; }
    void SetExplodeResponseImpulse(float v) { mExplodeResponseImpulse = v; }
    float GetStiffnessDefault() const { return mStiffnessDefault; }
    void SetStiffnessDefault(float v) { mStiffnessDefault = v > 0.0f ? v : 0.0f; }
    float GetStiffnessOnDown() const { return mStiffnessOnDown; }
    void SetStiffnessOnDown(float v) { mStiffnessOnDown = v > 0.0f ? v : 0.0f; }
    float GetFrictionDefault() const { return mFrictionDefault; }
    void SetFrictionDefault(float v) { mFrictionDefault = v > 0.0f ? v : 0.0f; }
    float GetFrictionOnDown() const { return mFrictionOnDown; }
    void SetFrictionOnDown(float v) { mFrictionOnDown = v > 0.0f ? v : 0.0f; }
    float GetAntiGravityRadius() const { return mAntiGravityRadius; }
    void SetAntiGravityRadius(float v) { mAntiGravityRadius = v > 0.0f ? v : 0.0f; }
    float GetAntiGravityScale() const { return mAntiGravityScale; }
    void SetAntiGravityScale(float v) { mAntiGravityScale = v; }
    float GetHairStiffness() const { return mHairStiffness; }
    void SetHairStiffness(float v) { mHairStiffness = v; }
    int GetLayer() const;
    void SetLayer(int layer);

    const std::vector<ZTavikSpikeLink>& GetSpikeLinks() const { return mSpikeLinks; }
    const std::vector<ZTavikGrabSpikeLink>& GetGrabSpikeLinks() const { return mGrabSpikeLinks; }
    const std::unordered_map<ZBody*, int>& GetGrabSpikeCounts() const { return mGrabSpikeCounts; }
    const std::map<ZBody*, ZTavikWaveHold>& GetWaveBodies() const { return mWaveBodies; }
    const std::vector<vec2>& GetWaveOutline() const { return mWaveOutline; }
    const std::vector<vec2>& GetPointsBelow() const { return mPointsBelow; }

    static void Reflect(ZMetaData& meta);

    struct ContactsOfBody
    {
        std::vector<ZContact> mContacts;
        bool mTouched = false;
    };

    std::map<std::string, Any> mSavedValues;
    ZPhysicsWorld* mWorld = nullptr;
    bool mMoveRight = false;
    bool mMoveLeft = false;
    bool mSpikesKey = false;
    bool mSqueezeKey = false;
    bool mJumpKey = false;
    bool mGrabKey = false;
    bool mAntiGravityEnabled = false;
    bool mGrabSpikesEnabled = false;
    bool mGrabWaveEnabled = false;
    bool mSpikesEnabled = false;
    bool mSqueezeEnabled = false;
    float mMoveSpeed = 0.0f;
    float mRotationSpeed = 0.003f;
    float mDownRotationSpeed = 0.003f;
    float mJumpImpulse = 30.65f;
    float mStiffnessDefault = 0.0016f;
    float mStiffnessOnDown = 0.0004f;
    float mFrictionDefault = 0.5f;
    float mFrictionOnDown = 0.1f;
    float mGravityScale = 2.0f;
    float mExplodeImpulse = 0.3f;
    float mExplodeResponseImpulse = 0.045f;
    float mAntiGravityRadius = 5.0f;
    float mAntiGravityScale = 1.0f;
    float mHairStiffness = 0.005f;
    bool mTouching = false;
    bool mNearSurface = false;
    bool mControlsEnabled = true;
    bool mEasyControlsEnabled = true;
    vec2 mClosestPoint;
    vec2 mRespawnPosition;
    float mMoveFactor = 1.0f;
    int mLinkReserve = 100;
    float mHealth = 100.0f;
    float mMaxHealth = 100.0f;
    bool mDead = false;
    bool mKeyboardControlsEnabled = false;
    float mMovingDirection = 0.0f;
    float mWaveRadius = 6.0f;
    float mWaveBodyOffset = 0.4f;
    float mWaveInfluence = 0.75f;
    bool mUsePositions = false;
    float mWaveMaxSpeed = 0.05f;
    float mWaveCoeff = 0.05f;
    float mWaveMinAngle = 0.0f;
    float mWaveMaxAngle = 0.0f;

private:
    void InstallWorldCallbacks();
    void FollowBody();
    void DropLinksOfBody(ZBody* body);
    // Links whose other body dropped its particles since they were made go.
    void DropStaleLinks();
    void UpdateSpikeLinks();
    void GrabWave();
    void ApplyAntiGravity();
    void LeaveWorld();
    void RespawnAfterStep();

    ptr<ZTavikBody> mBody;
    std::vector<ZTavikGrabSpikeLink> mGrabSpikeLinks;
    std::unordered_map<ZBody*, int> mGrabSpikeCounts;
    std::unordered_map<ZBody*, ContactsOfBody> mContactsByBody;
    ptr<ZEventListenerKeyboard> mKeyboardListener;
    std::vector<vec2> mPointsBelow;
    // Sorted for the squeeze friction once per sub-step, not once per contact.
    bool mPointsBelowSorted = false;
    std::vector<ZTavikSpikeLink> mSpikeLinks;
    // Degrees, in double: the creature's rotation grows without bound while it rolls.
    double mWaveRotation = 0.0;
    std::map<ZBody*, ZTavikWaveHold> mWaveBodies;
    std::vector<vec2> mWaveOutline;
    // A death inside the world's step respawns after it (a rebuild then would pull particles out from
    // under the step's contacts).
    bool mInStep = false;
    bool mRespawnPending = false;
};
