/*
 * Runs a player creature whose shape is a soft body made of particles and whose place in the scene
 * is a node. OnAdd hooks the physics world and makes a first build; OnStart remembers the starting
 * place, resets the state and puts the body into the world; OnStop undoes this. While the world
 * runs, the body leads and the node follows its centroid each update. Key events, real or made by
 * StartMoving and StopMoving, set the key flags and flip action switches, which announce changes
 * through notifications. Rebuilding replaces the particles, so links and contacts must go first,
 * and a death during a physics step waits until that step is over.
 */
#include "game/ZComponentTavik.h"

#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "core/Value.h"
#include "core/ZKeepAlive.h"
#include "game/ZComponentTavikTouchControls.h"
#include "game/ZTavikBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZKey.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZPlatform.h"
#include "scene/ZNode2D.h"

#include <cmath>
#include <cstdio>

namespace
{
// The lambda runs during static initialisation, so registration needs no explicit call; the bool
// exists only to give it a place to run.
const bool sRegistered = [] {
    RegisterType<ZComponentTavik>("ZComponentTavik", &ZComponentTavik::Reflect);
    return true;
}();

// Posts the notification; the louder ones are also written to standard output as one line.
void Post(const char* name, bool print)
{
    if (print)
    {
        std::printf("%s\n", name);
        // Flushed at once, so the line shows up even where standard output is buffered.
        std::fflush(stdout);
    }
    NotificationManager::Instance().Notify(name);
}

// The scale that cancels the parent's: a parent scale of (2, -4) gives (0.5, 0.25). Signs are
// dropped, so a mirrored parent still mirrors the node. A zero on either axis gives (1, 1) instead
// of a division by zero.
vec2 ReciprocalScale(ZNode2D* parent)
{
    const vec2 s = parent->GetScaleWithParent();
    if (s.x == 0.0f || s.y == 0.0f)
        return vec2(1.0f, 1.0f);
    return vec2(1.0f / std::fabs(s.x), 1.0f / std::fabs(s.y));
}
} // namespace

// The body object is made once and kept until destruction. Later builds replace its particles, not
// the body, so the world can go on holding the same pointer across resets.
ZComponentTavik::ZComponentTavik() : mWorld(ZPhysicsManager::Instance()->GetWorld()), mBody(new ZTavikBody())
{
    SetName("Tavik");
    // The body knows its creature by a borrowed pointer only: a counted owner value would make the
    // two hold each other for ever.
    mBody->mOwnerPointer = this;
    // Captures a raw this, which is why the destructor has to clear the hook.
    mBody->mOnEntityRemoving = [this](ZPhysicsWorldEntity* entity) { OnEntityRemoving(entity); };
}

ZComponentTavik::~ZComponentTavik()
{
    // A creature destroyed without being stopped or removed must not leave hooks into freed memory:
    // the world and the dispatcher may still hold the body and the listener (a delivery under way
    // holds it even once removed).
    if (mKeyboardListener)
        mKeyboardListener->Disconnect();
    // Returns at once if OnRemove already switched the keyboard off.
    SetKeyboardControlsEnabled(false);
    if (mWorld)
    {
        mWorld->mOnBeforeStep.Unsubscribe(this);
        mWorld->mOnAfterStep.Unsubscribe(this);
    }
    if (mBody)
    {
        // The hooks are cleared before the body leaves the world below, so the removal cannot call
        // back into a component that is being destroyed. The null owner pointer also makes
        // SolveSolidContact give up on contacts still naming this body.
        mBody->mOnApplyForces = nullptr;
        mBody->mOnPostIntegrate = nullptr;
        mBody->mOnEntityRemoving = nullptr;
        mBody->mOwnerPointer = nullptr;
        mBody->mContactListener = nullptr;
        if (mWorld && mBody->GetWorld() == mWorld)
            mWorld->RemoveBody(mBody.get());
    }
}

ZMetaData* ZComponentTavik::GetMetaData() const
{
    // The leading :: is needed: inside the class, the member of the same name hides the global
    // template.
    return ::GetMetaData<ZComponentTavik>();
}

// Fields are written directly, while properties go through their setters and so keep the setters'
// limits and side effects: a reflected Radius rebuilds the body, and a Mass of 0.05 or less is
// ignored.
void ZComponentTavik::Reflect(ZMetaData& meta)
{
    using T = ZComponentTavik;
    meta.AddBase<ZComponent, T>()
        .AddConstructor<T>()
        .AddField("mWaveRadius", &T::mWaveRadius)
        .AddField("mWaveBodyOffset", &T::mWaveBodyOffset)
        .AddField("mWaveInfluence", &T::mWaveInfluence)
        .AddField("mUsePositions", &T::mUsePositions)
        .AddField("mWaveCoeff", &T::mWaveCoeff)
        .AddField("mWaveMaxSpeed", &T::mWaveMaxSpeed)
        .AddProperty("KeyboardControlsEnabled", &T::IsKeyboardControlsEnabled, &T::SetKeyboardControlsEnabled)
        .AddProperty("EasyControlsEnabled", &T::GetEasyControlsEnabled, &T::SetEasyControlsEnabled)
        .AddProperty("MoveSpeed", &T::GetMoveSpeed, &T::SetMoveSpeed)
        .AddProperty("RotationSpeed", &T::GetRotationSpeed, &T::SetRotationSpeed)
        .AddProperty("DownRotationSpeed", &T::GetDownRotationSpeed, &T::SetDownRotationSpeed)
        .AddProperty("JumpImpulse", &T::GetJumpImpulse, &T::SetJumpImpulse)
        .AddProperty("Mass", &T::GetMass, &T::SetMass)
        .AddProperty("Radius", &T::GetRadius, &T::SetRadius)
        .AddProperty("HairLength", &T::GetHairLength, &T::SetHairLength, { "CanBeAnimated" })
        .AddProperty("GravityScale", &T::GetGravityScale, &T::SetGravityScale)
        .AddProperty("ExplodeImpulse", &T::GetExplodeImpulse, &T::SetExplodeImpulse)
        .AddProperty("ExplodeResponseImpulse", &T::GetExplodeResponseImpulse, &T::SetExplodeResponseImpulse)
        .AddProperty("StiffnessDefault", &T::GetStiffnessDefault, &T::SetStiffnessDefault)
        .AddProperty("StiffnessOnDown", &T::GetStiffnessOnDown, &T::SetStiffnessOnDown)
        .AddProperty("FrictionDefault", &T::GetFrictionDefault, &T::SetFrictionDefault)
        .AddProperty("FrictionOnDown", &T::GetFrictionOnDown, &T::SetFrictionOnDown)
        .AddProperty("AntiGravityRadius", &T::GetAntiGravityRadius, &T::SetAntiGravityRadius)
        .AddProperty("AntiGravityScale", &T::GetAntiGravityScale, &T::SetAntiGravityScale)
        .AddProperty("HairStiffness", &T::GetHairStiffness, &T::SetHairStiffness)
        .AddProperty("Layer", &T::GetLayer, &T::SetLayer);
}

// ---------------------------------------------------------------------------------------------------
// Life cycle

void ZComponentTavik::OnAdd()
{
    ZComponent::OnAdd();
    InstallWorldCallbacks();
    if (mWorld)
    {
        // Unsubscribing first keeps a second OnAdd without an OnRemove from subscribing twice.
        mWorld->mOnBeforeStep.Unsubscribe(this);
        mWorld->mOnAfterStep.Unsubscribe(this);
        // While mInStep is set, Hit puts off the respawn instead of rebuilding the body under the
        // solver.
        mWorld->mOnBeforeStep.Subscribe(this, [this](Any, const ZSignal::Arguments&) { mInStep = true; });
        mWorld->mOnAfterStep.Subscribe(this, [this](Any, const ZSignal::Arguments&) {
            // Cleared before the respawn, so that a Hit from a "TavikDied" handler resets directly
            // instead of waiting for another step.
            mInStep = false;
            RespawnAfterStep();
        });
    }
    if (mOwner)
    {
        mOwner->SetColor(ZColor(0.0f, 0.0f, 0.0f, 1.0f));
        const vec3 p = mOwner->GetPosition();
        // A first build only: OnStart builds again at the respawn position through ResetState.
        CreateBody(vec2(p.x, p.y));
    }
    else
    {
        CreateBody(vec2());
    }
}

// Installs the static test and solver only where the world has none for this pair, so several
// creatures share one installation and a custom one set earlier stays.
void ZComponentTavik::InstallWorldCallbacks()
{
    if (!mWorld)
        return;
    if (!mWorld->GetCollisionTest("Solid", "Tavik").mCollisionTest)
        mWorld->SetCollisionTest("Solid", "Tavik", &ZComponentTavik::CollideWithSolid);
    if (!mWorld->GetContactSolver("Solid", "Tavik"))
        mWorld->SetContactSolver("Solid", "Tavik", &ZComponentTavik::SolveSolidContact);
}

// Rebuilds the body's particles around the given centre and sets up everything that depends on
// them. It must not run while the world's step is using the old particles.
void ZComponentTavik::CreateBody(const vec2& position)
{
    // Every link holds one of the creature's particles, and the build replaces them all.
    mSpikeLinks.clear();
    mGrabSpikeLinks.clear();
    mGrabSpikeCounts.clear();
    // The field is public, so it can turn negative without passing through SetStiffnessDefault.
    if (mStiffnessDefault < 0.0f)
        mStiffnessDefault = 0.0f;
    mBody->mShapeStiffness = mStiffnessDefault;
    // Contacts point at particles too, so the old ones have to leave the world before Build
    // replaces what they point at.
    if (mWorld)
        mWorld->RemoveContactsOf(mBody.get());
    mBody->Build(position);
    mBody->mContactListener = this;
    if (mOwner)
    {
        // The anchor is read as a fraction of the size, so (0.5, 0.5) puts the node's position at
        // its middle, where FollowBody places the body's centre.
        mOwner->SetIsAnchorPercent(true);
        mOwner->SetAnchor(vec2(0.5f, 0.5f));
        // The square covers the ring and its hair on both sides: radius 1 and hair 0.5 give a side
        // of 3.
        const float side = 2.0f * (mBody->mRadius + mBody->mHairLength);
        mOwner->SetSize(vec2(side, side));
    }
    mBody->mOnPostIntegrate = [this](ZBody* body) { OnBodyIntegrated(body); };
    mBody->mOnApplyForces = [this](ZBody*) { OnBodyApplyForces(); };
}

void ZComponentTavik::OnStart()
{
    ZComponent::OnStart();
    // A position already saved is not overwritten, so a repeated start without a stop keeps the
    // first place.
    if (mOwner && mSavedValues.find("Position") == mSavedValues.end())
    {
        const vec3 p = mOwner->GetWorldPosition();
        mSavedValues["Position"] = MakeValue(p);
        mRespawnPosition = vec2(p.x, p.y);
    }
    // Has to come after mRespawnPosition is set, since it places the node and builds the body
    // there.
    ResetState();
    // Room is made up front so that links added during physics steps seldom allocate; clearing the
    // vectors later keeps their capacity.
    mGrabSpikeLinks.reserve(static_cast<size_t>(mLinkReserve));
    mGrabSpikeCounts.rehash(static_cast<size_t>(mLinkReserve));
    mSpikeLinks.reserve(static_cast<size_t>(mLinkReserve));
    mBody->mShapeMatchingFactor = mStiffnessDefault;
    mControlsEnabled = true;
    // Added last, so the world receives a body that is already built and reset.
    if (mWorld)
        mWorld->AddBody(mBody.get());
}

void ZComponentTavik::OnStop()
{
    ZComponent::OnStop();
    // Nothing is saved if the component never started; node and respawn position then stay as they
    // are.
    auto saved = mSavedValues.find("Position");
    if (saved != mSavedValues.end() && mOwner)
    {
        // OnStart stored a vec3, and the cast has to name that same type. The restored place
        // becomes the respawn position, so the ResetState below rebuilds the body there and not at
        // a checkpoint reached during play.
        mOwner->SetWorldPosition(AnyCast<vec3>(saved->second));
        const vec3 p = mOwner->GetWorldPosition();
        mRespawnPosition = vec2(p.x, p.y);
    }
    // Emptied so that the next OnStart records a new starting place.
    mSavedValues.clear();
    // A death still waiting for the end of a step is dropped with the session.
    mRespawnPending = false;
    ResetState();
    if (mWorld)
        mWorld->RemoveBody(mBody.get());
}

void ZComponentTavik::OnRemove()
{
    ZComponent::OnRemove();
    SetKeyboardControlsEnabled(false);
    if (mWorld)
    {
        mWorld->mOnBeforeStep.Unsubscribe(this);
        mWorld->mOnAfterStep.Unsubscribe(this);
    }
}

void ZComponentTavik::OnUpdate(float /*dt*/)
{
    // The cached centre has to be refreshed before FollowBody and the contact code read it.
    mBody->mPosition = mBody->GetCentroid();
    FollowBody();
}

// Works in two directions. While the world runs, the node is moved to the body; while it is paused
// or absent, a node with a parent leads and the body is shifted after it.
void ZComponentTavik::FollowBody()
{
    if (!mOwner)
        return;
    const vec2 c = mBody->mPosition;
    ZNode2D* parent = mOwner->GetParent();
    const float z = mOwner->GetPosition().z;
    if (mWorld && !mWorld->IsPaused())
    {
        vec3 p(c.x, c.y, z);
        if (parent)
        {
            p = parent->WorldToLocal(p);
            // The conversion to the parent's space may change z, but physics is flat, so the
            // node's own depth is put back.
            p.z = z;
        }
        mOwner->SetPosition(p);
        // Undoes the parent's scale, so the node keeps the size CreateBody gave it in world units.
        mOwner->SetScale(parent ? ReciprocalScale(parent) : vec2(1.0f, 1.0f));
        mOwner->SetRotation(0.0f);
        return;
    }
    if (parent)
    {
        const vec3 w = parent->LocalToWorld(mOwner->GetPosition());
        // Moves the body by the difference only, keeping its shape: a node at (3, 1) with the
        // body's centre at (1, 1) shifts it by (2, 0).
        mBody->Translate(vec2(w.x, w.y) - c);
        mOwner->SetRotation(0.0f);
        mOwner->SetScale(ReciprocalScale(parent));
    }
    else
    {
        mOwner->SetRotation(0.0f);
        mOwner->SetScale(vec2(1.0f, 1.0f));
    }
}

// Brings the creature back to full health at the respawn position. The switches are cleared by
// plain assignment, so no "Disabled" notifications go out, and whether controls are enabled is
// left alone. It ends in a rebuild, so inside a physics step it has to be put off, as Hit does.
void ZComponentTavik::ResetState()
{
    mTouching = false;
    mNearSurface = false;
    mGrabKey = false;
    mClosestPoint = vec2();
    mMoveRight = false;
    mMoveLeft = false;
    mSpikesKey = false;
    mSqueezeKey = false;
    mGrabSpikeLinks.clear();
    mGrabSpikeCounts.clear();
    mSpikeLinks.clear();
    mWaveBodies.clear();
    mAntiGravityEnabled = false;
    mGrabSpikesEnabled = false;
    mGrabWaveEnabled = false;
    mSpikesEnabled = false;
    mSqueezeEnabled = false;
    mHealth = mMaxHealth;
    mDead = false;
    if (mOwner)
    {
        const float z = mOwner->GetPosition().z;
        // The respawn position is in world space, while SetPosition takes one relative to the
        // parent.
        vec3 p(mRespawnPosition.x, mRespawnPosition.y, 0.0f);
        if (ZNode2D* parent = mOwner->GetParent())
            p = parent->WorldToLocal(p);
        p.z = z;
        mOwner->SetPosition(p);
    }
    CreateBody(mRespawnPosition);
}

// ---------------------------------------------------------------------------------------------------
// Health

void ZComponentTavik::Hit(float amount)
{
    // mDead stays set until the reset, so more hits in the same step cannot report the death
    // twice.
    if (mDead)
        return;
    // Damage beyond the remaining health is cut off: 30 health and a hit of 50 give 0, not -20.
    mHealth = std::max(mHealth - amount, 0.0f);
    if (std::fabs(mHealth) >= 1e-6f)
        return;
    mHealth = 0.0f;
    mDead = true;
    if (mInStep)
    {
        // The creature stays dead for the rest of the step; RespawnAfterStep finishes the job.
        mRespawnPending = true;
        return;
    }
    // Reset before the notification, so handlers find the creature alive again at its respawn
    // place.
    ResetState();
    NotificationManager::Instance().Notify("TavikDied", MakeObjectValue(this));
}

void ZComponentTavik::RespawnAfterStep()
{
    if (!mRespawnPending)
        return;
    // Cleared first, so one death brings one reset and one notification.
    mRespawnPending = false;
    ResetState();
    NotificationManager::Instance().Notify("TavikDied", MakeObjectValue(this));
}

void ZComponentTavik::Heal(float amount)
{
    // A death waiting for the end of the step cannot be healed away.
    if (mDead)
        return;
    mHealth = std::min(mHealth + amount, mMaxHealth);
}

void ZComponentTavik::Kill()
{
    // Taking exactly the remaining health leads through the normal death path, including the delay
    // inside a step.
    Hit(mHealth);
}

// ---------------------------------------------------------------------------------------------------
// Input

void ZComponentTavik::StartMoving(float direction)
{
    // The previous direction is released first so that left and right are not both held.
    // StopMoving also resets the factor and the direction, so they are set after it.
    if (mMoveLeft || mMoveRight)
        StopMoving();
    mMovingDirection = direction;
    // A direction of nearly zero is just a stop.
    if (std::fabs(direction) < 1e-6f)
        return;
    // Keeps the strength of an analogue input, at most 1: -0.4 gives 0.4 with the left key, 3
    // gives 1 with the right.
    mMoveFactor = std::min(std::fabs(direction), 1.0f);
    // A made-up key event sends this input through the same checks as the keyboard. On PC the
    // handler then replaces mMovingDirection with -1 or 1, while mMoveFactor keeps the strength.
    ZKeyboardEvent event(ZKeyboardEventType::KeyDown, direction < 0.0f ? KEY_LEFT : KEY_RIGHT);
    OnKeyboardEvent(&event);
}

void ZComponentTavik::StopMoving()
{
    if (mMoveLeft)
    {
        ZKeyboardEvent event(ZKeyboardEventType::KeyUp, KEY_LEFT);
        OnKeyboardEvent(&event);
    }
    else if (mMoveRight)
    {
        ZKeyboardEvent event(ZKeyboardEventType::KeyUp, KEY_RIGHT);
        OnKeyboardEvent(&event);
    }
    mMoveFactor = 1.0f;
    mMovingDirection = 0.0f;
}

void ZComponentTavik::OnKeyboardEvent(ZKeyboardEvent* event)
{
    if (!event || (mOwner && mOwner->IsPaused()) || mDead || !mControlsEnabled)
        return;
    // A handler of what the switches post may remove this component.
    const ptr<ZComponentTavik> keep = KeepAlive(this);
    const bool down = event->mType == ZKeyboardEventType::KeyDown;
    const int key = event->mKey;
    if (key == KEY_RIGHT || key == KEY_LEFT)
    {
        if (event->mType == ZKeyboardEventType::KeyDown || event->mType == ZKeyboardEventType::KeyUp)
        {
            (key == KEY_RIGHT ? mMoveRight : mMoveLeft) = down;
            event->SetHandled(true);
            // Holding both keys gives 1 - 1 = 0. Off PC the direction stays as StartMoving set it.
            if (gPlatform && gPlatform->IsPC())
                mMovingDirection = (mMoveRight ? 1.0f : 0.0f) - (mMoveLeft ? 1.0f : 0.0f);
        }
        return;
    }
    // Other event types would read as a release below, because down is true for KeyDown only.
    if (event->mType != ZKeyboardEventType::KeyDown && event->mType != ZKeyboardEventType::KeyUp)
        return;
    switch (key)
    {
    case KEY_SHIFT:
        mSpikesKey = down;
        EnableSpikes(down);
        break;
    case KEY_CONTROL:
        mGrabKey = down;
        SetGrabWaveEnabled(down);
        break;
    case KEY_DOWN:
        mSqueezeKey = down;
        SetSqueezeEnabled(down);
        break;
    case KEY_SPACE:
        if (down)
        {
            // Held bodies are thrown before anti-gravity comes on.
            ThrowConnectedBodies();
            SetAntiGravityEnabled(true);
        }
        else
        {
            SetAntiGravityEnabled(false);
        }
        break;
    case KEY_UP:
        if (down)
        {
            Jump(GetJumpDirection());
            mJumpKey = true;
        }
        else
        {
            mJumpKey = false;
        }
        break;
    default:
        // Unknown keys return before SetHandled, leaving the event open to other listeners.
        return;
    }
    event->SetHandled(true);
}

void ZComponentTavik::SetKeyboardControlsEnabled(bool on)
{
    // Makes repeated calls harmless; otherwise a second "on" would register another listener and
    // lose the first.
    if (on == mKeyboardControlsEnabled)
        return;
    mKeyboardControlsEnabled = on;
    if (on)
    {
        // Removed on the way out, it may still be in a delivery under way: it reaches this component
        // only while it lives.
        auto onKey = [](ZComponentTavik& self, ZKeyboardEvent* event) { self.OnKeyboardEvent(event); };
        mKeyboardListener = new ZEventListenerKeyboard(OwnerCallback<ZKeyboardEvent>(this, onKey), 0);
        ZEventDispatcher::Instance()->AddListener(ptr<ZEventListenerBase>(mKeyboardListener.get()));
    }
    else if (mKeyboardListener)
    {
        ZEventDispatcher::Instance()->RemoveListener(ptr<ZEventListenerBase>(mKeyboardListener.get()));
        mKeyboardListener = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Switches

void ZComponentTavik::SetControlsEnabled(bool on)
{
    if (on == mControlsEnabled)
        return;
    mControlsEnabled = on;
    const ptr<ZComponentTavik> keep = KeepAlive(this);
    // Held keys are forgotten whether controls go on or off, so a key held across the change needs
    // a new press.
    mMoveRight = false;
    mMoveLeft = false;
    mSpikesKey = false;
    mSqueezeKey = false;
    mJumpKey = false;
    mGrabKey = false;
    SetSqueezeEnabled(false);
    // Moves each previous position halfway to the current one. A particle that went from 1 to 2
    // now counts as coming from 1.5, which halves the motion that position-based integration
    // carries on.
    for (ZParticle* particle : mBody->mParticles)
        particle->mPrevPosition = (particle->mPrevPosition + particle->mPosition) * 0.5f;
    SetGrabSpikesEnabled(false);
    EnableSpikes(false);
    if (auto* touch = mOwner ? dynamic_cast<ZComponentTavikTouchControls*>(mOwner->GetComponent("TavikTouchControls")) : nullptr)
        touch->ResetControls();
}

void ZComponentTavik::SetSqueezeEnabled(bool on)
{
    if (on == mSqueezeEnabled)
        return;
    mSqueezeEnabled = on;
    // The stiffness is read at the moment of the switch, so a value changed in between takes
    // effect at the next one.
    mBody->mShapeMatchingFactor = on ? mStiffnessOnDown : mStiffnessDefault;
    Post(on ? "Tavik:SqueezeEnabled" : "Tavik:SqueezeDisabled", true);
}

void ZComponentTavik::SetAntiGravityEnabled(bool on)
{
    if (on == mAntiGravityEnabled)
        return;
    mAntiGravityEnabled = on;
    Post(on ? "Tavik:AntiGravityEnabled" : "Tavik:AntiGravityDisabled", true);
}

void ZComponentTavik::EnableSpikes(bool on)
{
    if (on == mSpikesEnabled)
        return;
    // The flag and the links change before the notification, so a handler sees the new state and
    // may call back in.
    mSpikesEnabled = on;
    if (!on)
        mSpikeLinks.clear();
    Post(on ? "Tavik:SpikesEnabled" : "Tavik:SpikesDisabled", false);
}

void ZComponentTavik::SetGrabSpikesEnabled(bool on)
{
    if (on == mGrabSpikesEnabled)
        return;
    mGrabSpikesEnabled = on;
    if (!on)
    {
        // Links and counts are cleared together, because the counts must equal the number of links
        // per body.
        mGrabSpikeLinks.clear();
        mGrabSpikeCounts.clear();
    }
    Post(on ? "Tavik:GrabSpikesEnabled" : "Tavik:GrabSpikesDisabled", true);
}

void ZComponentTavik::SetGrabWaveEnabled(bool on)
{
    if (on == mGrabWaveEnabled)
        return;
    mGrabWaveEnabled = on;
    // Stores the body's rotation at the start of the wave, turned from radians into negated
    // degrees: half pi gives -90.
    if (on)
        mWaveRotation = mBody->GetTotalRotation() * -180.0 / 3.14159265358979;
    else
        mWaveBodies.clear();
    Post(on ? "Tavik:GrabWaveEnabled" : "Tavik:GrabWaveDisabled", false);
}

// ---------------------------------------------------------------------------------------------------
// Properties

float ZComponentTavik::GetMass() const
{
    return mBody->mMass;
}

void ZComponentTavik::SetMass(float v)
{
    // Values this small are ignored and the old mass stays, which also keeps the inverse below
    // finite.
    if (v <= 0.05f)
        return;
    mBody->mMass = v;
    mBody->mInvMass = 1.0f / v;
}

float ZComponentTavik::GetRadius() const
{
    return mBody->mRadius;
}

void ZComponentTavik::SetRadius(float v)
{
    // Too small a radius is ignored. Otherwise the body is rebuilt around its present centre, or
    // around its stored position if it has no ring yet.
    if (v <= 0.1f)
        return;
    mBody->mRadius = v;
    // CreateBody drops the spike and grab-spike links first: they hold particles of the old build.
    CreateBody(mBody->mRingParticles.empty() ? mBody->mPosition : mBody->GetCentroid());
}

float ZComponentTavik::GetHairLength() const
{
    return mBody->mHairLength;
}

void ZComponentTavik::SetHairLength(float v)
{
    if (v <= 0.05f)
        return;
    mBody->mHairLength = v;
    // The hair springs follow the ring springs; each takes its share of the new length.
    const size_t first = mBody->mRingParticles.size();
    // A length of 0.6 over three hair rings gives each spring 0.2. With no hair rings the divisor
    // is 1, avoiding a division by zero.
    const float rings = mBody->mHairRingCount > 0 ? static_cast<float>(mBody->mHairRingCount) : 1.0f;
    for (size_t i = first; i < mBody->mOutlineSprings.size(); ++i)
        mBody->mOutlineSprings[i]->mRestLength = v / rings;
}

int ZComponentTavik::GetLayer() const
{
    return mBody->GetLayer();
}

void ZComponentTavik::SetLayer(int layer)
{
    mBody->SetLayer(layer);
}
