/*
 * Turns contacts of the owner's rigid body into jumps towards the target. The listener does no
 * more than raise mTouched; the next OnUpdate consumes that flag and adds the velocity, so no kick
 * happens inside the contact callback. OnAdd takes the body from the "RigidBody" component, which
 * therefore has to be on the node already. Unhook undoes the hook, and OnRemove, the destructor
 * and a repeated OnAdd share it.
 */
#include "physics/components/ZComponentFollower.h"

#include "core/RegisterType.h"
#include "math/PolygonGeometry.h"
#include "physics/ZBody.h"
#include "physics/ZContactListener.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/components/ZComponentRigidBody.h"
#include "scene/ZNode2D.h"

#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentFollower>("ZComponentFollower", &ZComponentFollower::Reflect);
    return true;
}();
} // namespace

ZComponentFollower::ZComponentFollower() = default;

ZComponentFollower::~ZComponentFollower()
{
    Unhook();
}

ZMetaData* ZComponentFollower::GetMetaData() const
{
    return ::GetMetaData<ZComponentFollower>();
}

void ZComponentFollower::Reflect(ZMetaData& meta)
{
    using F = ZComponentFollower;
    meta.AddBase<ZComponent, F>()
        .AddConstructor<F>()
        .AddProperty("TargetName", &F::GetTargetName, &F::SetTargetName, { "SinglePick" })
        .AddProperty("JumpHeight", &F::GetJumpHeight, &F::SetJumpHeight)
        .AddProperty("JumpCoeff", &F::GetJumpCoeff, &F::SetJumpCoeff);
}

void ZComponentFollower::OnAdd()
{
    ZComponent::OnAdd();
    auto* rigidBody = mOwner ? dynamic_cast<ZComponentRigidBody*>(mOwner->GetComponent("RigidBody")) : nullptr;
    if (!rigidBody || !rigidBody->GetBody())
        return;
    Unhook();
    mBody = rigidBody->GetBody();
    // Whoever listened before (another follower, say) loses the body; it notices on its own removal.
    mListener = std::make_unique<ZContactListenerCustom>([this](ZContact&) { mTouched = true; });
    mBody->mContactListener = mListener.get();
}

void ZComponentFollower::OnRemove()
{
    ZComponent::OnRemove();
    Unhook();
}

void ZComponentFollower::Unhook()
{
    // Cleared only while the body still points at this listener, so one installed later by someone
    // else stays. The body has to let go before the reset below frees the listener.
    if (mBody && mListener && mBody->mContactListener == mListener.get())
        mBody->mContactListener = nullptr;
    mListener.reset();
    mBody.reset();
}

void ZComponentFollower::OnUpdate(float)
{
    if (!mTouched)
        return;
    // Cleared ahead of the checks, so a touch without a target or a finite arc is dropped and not
    // saved up. Several touches between two updates give one kick.
    mTouched = false;
    ZNode2D* parent = mOwner ? mOwner->GetParent() : nullptr;
    if (!parent || mTargetName.empty())
        return;
    ZNode2D* target = parent->FindNode("@" + mTargetName);
    auto* rigidBody = dynamic_cast<ZComponentRigidBody*>(mOwner->GetComponent("RigidBody"));
    if (!target || !rigidBody || !rigidBody->GetBody())
        return;
    ZBody* body = rigidBody->GetBody();
    ZPhysicsWorld* world = body->GetWorld();
    if (!world)
        return;
    // A massless body or a world without gravity has no finite arc: no kick.
    const float g = world->GetGravity() / rigidBody->GetMass();
    if (!std::isfinite(g) || g <= 0.0f)
        return;
    const vec3 s = mOwner->GetPosition();
    const vec3 t = target->GetPosition();
    const vec3 v = ComputeJumpVelocity(vec2(s.x, s.y), vec2(t.x, t.y), g, mJumpHeight);
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
        return;
    // Added to the velocity the body already has. With the default coefficient of 1.4, a computed
    // (3, 10) adds (4.2, 14).
    body->AddLinearVelocity(vec2(v.x * mJumpCoeff, v.y * mJumpCoeff));
}
