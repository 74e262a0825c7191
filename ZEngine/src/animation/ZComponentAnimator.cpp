/*
 * Drives one animation from one of two clocks. OnStart chooses: either the physics world's
 * sub-step signal calls Advance and then moves the bodies after their nodes, or OnUpdate calls
 * Advance every frame. mSyncedWithPhysics records the choice and keeps the two from both advancing
 * the animation, and Unsync returns to the animator's own clock. The playback mode is also stored
 * here, so it can be set before a file is loaded and is handed over by SetFilePath.
 */
#include "animation/ZComponentAnimator.h"

#include "core/RegisterType.h"
#include "core/ZWeak.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/components/ZComponentRigidBody.h"
#include "platform/ZPlatform.h"
#include "scene/ZNode2D.h"

#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentAnimator>("ZComponentAnimator", &ZComponentAnimator::Reflect);
    return true;
}();

// The index in each table is the number handed to ZAnimation, so the order is fixed: "Loop" is
// mode 2.
const char* const kModes[] = {"Normal", "PingPong", "Loop"};
const char* const kDirections[] = {"Forward", "Backward"};

ZPhysicsWorld* World()
{
    return ZPhysicsManager::Instance()->GetWorld();
}

// Null when the node has no component of that name or it is of another class; the node itself must
// not be null.
ZComponentRigidBody* RigidBodyOf(ZNode2D* node)
{
    return dynamic_cast<ZComponentRigidBody*>(node->GetComponent("RigidBody"));
}
} // namespace

ZComponentAnimator::ZComponentAnimator()
{
    mName = "Animator";
}

ZComponentAnimator::~ZComponentAnimator()
{
    // OnStop may not have run, and the world's signal would then still list this object.
    Unsync();
}

ZMetaData* ZComponentAnimator::GetMetaData() const
{
    return ::GetMetaData<ZComponentAnimator>();
}

std::string ZComponentAnimator::GetAnimationName() const
{
    return mDescriptor ? mDescriptor->GetName() : std::string();
}

void ZComponentAnimator::SetFilePath(const std::string& path)
{
    // The relative path is what gets stored and reflected, while the load uses the path as it was
    // given.
    mFilePath = gPlatform ? gPlatform->MakeRelativePath(path) : path;
    mDescriptor = LoadAnimationCached(path);
    if (!mDescriptor)
        return;
    mAnimation = new ZAnimation(GetOwner(), mDescriptor);
    mAnimation->SetPlaybackType(mPlaybackMode);
    // A file set after the start gets the clock in use at once; before the start, OnStart hands
    // out the clock.
    if (mStarted)
        mAnimation->SetTimer(ZStopwatch(mSyncedWithPhysics ? &World()->GetClock() : &mClock));
}

std::string ZComponentAnimator::GetPlaybackMode()
{
    // The animation's own mode wins, so a change made directly on it is reported and remembered
    // here.
    if (mAnimation)
        mPlaybackMode = mAnimation->GetPlaybackType();
    return mPlaybackMode >= 0 && mPlaybackMode < 3 ? kModes[mPlaybackMode] : std::string();
}

void ZComponentAnimator::SetPlaybackMode(const std::string& mode)
{
    for (int i = 0; i < 3; ++i)
        if (mode == kModes[i])
            mPlaybackMode = i;
    if (mAnimation)
        mAnimation->SetPlaybackType(mPlaybackMode);
}

std::string ZComponentAnimator::GetPlaybackDirection()
{
    if (mAnimation)
        mPlaybackDirection = mAnimation->GetPlaybackDirection();
    return mPlaybackDirection >= 0 && mPlaybackDirection < 2 ? kDirections[mPlaybackDirection] : std::string();
}

void ZComponentAnimator::SetPlaybackDirection(const std::string& direction)
{
    for (int i = 0; i < 2; ++i)
        if (direction == kDirections[i])
            mPlaybackDirection = i;
    if (mAnimation)
        mAnimation->SetPlaybackDirection(mPlaybackDirection);
}

bool ZComponentAnimator::HasNonDynamicRigidBody(ZNode2D* node)
{
    if (!node)
        return false;
    // A rigid body component answers for its whole branch: below a dynamic body, a static child is
    // not searched for.
    if (ZComponentRigidBody* rigid = RigidBodyOf(node))
        return rigid->GetBody() && rigid->GetBody()->mType != ZBody::Dynamic;
    for (ZNode2D* child : node->GetChilds())
        if (HasNonDynamicRigidBody(child))
            return true;
    return false;
}

void ZComponentAnimator::SyncRigidBodies(ZNode2D* node)
{
    if (!node)
        return;
    ZComponentRigidBody* rigid = RigidBodyOf(node);
    // The metadata must match exactly, so a component of a derived class with its own metadata is
    // not moved here.
    ZBody* body = rigid && rigid->GetMetaData() == ::GetMetaData<ZComponentRigidBody>() ? rigid->GetBody() : nullptr;
    if (body && body->mType != ZBody::Dynamic)
    {
        // A node's position is relative to its parent, while bodies live in world space; a node
        // without a parent already has world coordinates.
        const vec3 target = node->GetParent() ? node->GetParent()->LocalToWorld(node->GetPosition()) : node->GetPosition();
        const vec2 offset(target.x - body->mPosition.x, target.y - body->mPosition.y);
        if (offset.x == 0.0f && offset.y == 0.0f)
        {
            // In place already: the body only loses any speed it had.
            for (ZParticle* particle : body->mParticles)
                particle->mPrevPosition = particle->mPosition;
        }
        else
        {
            // Done at the first real move only. The flag and the unfreezing come before
            // UpdateState so that it sees both.
            if (!body->mDrivenByAnimation)
            {
                body->mDrivenByAnimation = true;
                body->mFreezeed = false;
                body->UpdateState();
            }
            for (ZParticle* particle : body->mParticles)
            {
                // A particle's speed is the gap between its previous and current position. With an
                // offset of 3, a particle at x = 10 ends with previous 10 and current 13, so it
                // moves at 3 per sub-step instead of jumping there at rest.
                particle->mPrevPosition = particle->mPosition;
                particle->mPosition += offset;
            }
            // Kept in step with the particles, because the next offset is measured from mPosition.
            body->mPosition += offset;
            body->mFreezeed = false;
        }
    }
    for (ZNode2D* child : node->GetChilds())
        SyncRigidBodies(child);
}

void ZComponentAnimator::OnStart()
{
    ZComponent::OnStart();
    if (mAnimation)
        mAnimation->SetTimer(ZStopwatch(&mClock));
    if (mSyncWithPhysics && mAnimation && HasNonDynamicRigidBody(GetOwner()))
    {
        ZPhysicsWorld* world = World();
        // Through a weak handle, and held while it runs: an end callback of the animation may
        // remove this animator from its node, or free the node.
        world->mOnSubStep.Subscribe(this, [weak = ZWeak<ZComponentAnimator>(this)](Any, const ZSignal::Arguments&) {
            const ptr<ZComponentAnimator> self = weak.Get();
            if (!self || !self->mAnimation)
                return;
            self->Advance();
            if (ZNode2D* owner = self->GetOwner())
                SyncRigidBodies(owner);
        });
        mAnimation->SetTimer(ZStopwatch(&world->GetClock()));
        mSyncedWithPhysics = true;
    }
    mClock.Reset();
    if (mPlayOnSceneStart && mAnimation)
    {
        // Paused and rewound now, while mPendingPlay leaves Play to the first Advance, whichever
        // clock causes it.
        mAnimation->Pause();
        mAnimation->SetPlaybackType(mPlaybackMode);
        mAnimation->Rewind(0.0f);
        mPendingPlay = true;
    }
}

// Does nothing when not synced, so OnStop and the destructor can both call it.
void ZComponentAnimator::Unsync()
{
    if (!mSyncedWithPhysics)
        return;
    World()->mOnSubStep.Unsubscribe(this);
    if (mAnimation)
        mAnimation->SetTimer(ZStopwatch(&mClock));
    mSyncedWithPhysics = false;
}

void ZComponentAnimator::OnStop()
{
    ZComponent::OnStop();
    Unsync();
    if (mPlayOnSceneStart && mAnimation && mAnimation->IsActive())
    {
        mAnimation->Rewind(0.0f);
        // Comes after Rewind so that the nodes receive the values of time zero; an inactive
        // animation is left as it is.
        mAnimation->UpdateChannels();
        mAnimation->Pause();
    }
    mPendingPlay = false;
}

// Both callers check mAnimation first, since this uses it unchecked.
void ZComponentAnimator::Advance()
{
    if (mPendingPlay)
    {
        mPendingPlay = false;
        mAnimation->Play();
    }
    mAnimation->AdvanceAnimation();
}

void ZComponentAnimator::OnUpdate(float dt)
{
    // The clock runs on even while physics drives the animation; only Advance is skipped then, or
    // the animation would be advanced from two places.
    mClock.Advance(dt);
    if (mAnimation && !mSyncedWithPhysics)
        Advance();
}

void ZComponentAnimator::OnOwnerChanged()
{
    // An animation loaded before the component had an owner was made with a null root and gets it
    // here; one that has a root keeps it.
    if (mAnimation && !mAnimation->GetRootNode())
        mAnimation->SetRootNode(GetOwner());
}

void ZComponentAnimator::Reflect(ZMetaData& meta)
{
    using A = ZComponentAnimator;
    meta.AddBase<ZComponent, A>()
        .AddConstructor<A>()
        .AddProperty("AnimationName", &A::GetAnimationName, &A::SetAnimationName, { "ReadOnly" })
        .AddProperty("FilePath", &A::GetFilePath, &A::SetFilePath, { "FilePath" })
        .AddProperty("PlayOnSceneStart", &A::GetPlayOnSceneStart, &A::SetPlayOnSceneStart)
        .AddProperty("PlaybackMode", &A::GetPlaybackMode, &A::SetPlaybackMode)
        .AddProperty("PlaybackDirection", &A::GetPlaybackDirection, &A::SetPlaybackDirection)
        .AddProperty("SyncWithPhysics", &A::GetSyncWithPhysics, &A::SetSyncWithPhysics);
}
