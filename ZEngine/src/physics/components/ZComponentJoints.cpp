/*
 * Connects three kinds of joint to the bodies found on scene nodes and to the physics world. The
 * pin and angle joints share SetupOnRigidBody, while the ball joint looks up its two bodies in its
 * own SetupJoint. A setup can be repeated at will: it searches again and leaves the joint as it
 * was when a body or the root is missing. OnStart registers the joint with the world after a
 * setup, and OnStop takes the same joint out again.
 */
#include "physics/components/ZComponentJoints.h"

#include "core/RegisterType.h"
#include "physics/ZPhysicsManager.h"
#include "physics/components/ZComponentRigidBody.h"
#include "physics/components/ZComponentRope.h"
#include "scene/ZNode2D.h"

namespace
{
// The constant exists for its initialiser, which registers the types as a side effect during
// static initialisation.
const bool sRegistered = [] {
    RegisterType<ZComponentPinJoint>("ZComponentPinJoint", &ZComponentPinJoint::Reflect);
    RegisterType<ZComponentAngleJoint>("ZComponentAngleJoint", &ZComponentAngleJoint::Reflect);
    RegisterType<ZComponentPointBodyBallJoint>("ZComponentPointBodyBallJoint", &ZComponentPointBodyBallJoint::Reflect);
    return true;
}();

// Null for a null node, for a node without the component and for a component without a body, so
// callers have one result to test.
ZBody* RigidBodyOf(ZNode2D* node)
{
    auto* rigidBody = node ? dynamic_cast<ZComponentRigidBody*>(node->GetComponent("RigidBody")) : nullptr;
    return rigidBody ? rigidBody->GetBody() : nullptr;
}

ZBody* RopeBodyOf(ZNode2D* node)
{
    auto* rope = node ? dynamic_cast<ZComponentRope*>(node->GetComponent("Rope")) : nullptr;
    return rope ? rope->GetBody() : nullptr;
}

// Read once in each constructor and kept. OnStart and OnStop use the pointer without a null test,
// so the manager must have its world before a joint component is constructed.
ZPhysicsWorld* SharedWorld()
{
    return ZPhysicsManager::Instance()->GetWorld();
}

// The pin and the angle joint: the owner's rigid body, kept awake, and the joint rebuilt on it. Without
// a body or a root the joint keeps what it had.
template <typename J>
void SetupOnRigidBody(ZNode2D* owner, ZWeak<ZBody>& found, J* joint)
{
    if (!owner)
        return;
    ZBody* body = RigidBodyOf(owner);
    // Recorded before the checks, so a body that has gone also clears the reference, although the
    // joint itself keeps its last setup.
    found = body;
    if (!body || !owner->GetRoot())
        return;
    body->mCanSleep = false;
    joint->SetBody(body);
    joint->Rebuild();
}
} // namespace

// ---------------------------------------------------------------- pin joint

ZComponentPinJoint::ZComponentPinJoint() : mWorld(SharedWorld()), mJoint(new ZPinJoint())
{
    SetName("PinJoint");
    mJoint->mKeepBodyAwake = true;
}

ZMetaData* ZComponentPinJoint::GetMetaData() const
{
    return ::GetMetaData<ZComponentPinJoint>();
}

void ZComponentPinJoint::Reflect(ZMetaData& meta)
{
    using J = ZComponentPinJoint;
    meta.AddBase<ZComponent, J>()
        .AddConstructor<J>()
        .AddProperty("AnchorOffset", &J::GetAnchorOffset, &J::SetAnchorOffset)
        .AddProperty("Coeff", &J::GetCoeff, &J::SetCoeff)
        .AddProperty("BreakeDist", &J::GetBreakeDist, &J::SetBreakeDist)
        .AddProperty("Breakeable", &J::IsBreakeable, &J::SetBreakeable);
}

// Without an owner the offset is just stored in the joint, and the setup in OnAdd picks it up.
void ZComponentPinJoint::SetAnchorOffset(const vec2& offset)
{
    mJoint->mAnchorOffset = offset;
    SetupJoint();
}

void ZComponentPinJoint::SetupJoint()
{
    SetupOnRigidBody(mOwner, mBody, mJoint.get());
}

void ZComponentPinJoint::OnAdd()
{
    ZComponent::OnAdd();
    SetupJoint();
}

void ZComponentPinJoint::OnStart()
{
    ZComponent::OnStart();
    // Looked up again because the body may have been replaced since OnAdd; the world then receives
    // a joint built on the body found now.
    SetupJoint();
    mWorld->AddJoint(mJoint.get());
}

void ZComponentPinJoint::OnStop()
{
    ZComponent::OnStop();
    SetupJoint();
    mWorld->RemoveJoint(mJoint.get());
}

void ZComponentPinJoint::OnReset()
{
    // Refreshes the body and the joint's springs; whether the joint is registered with the world
    // does not change.
    SetupJoint();
}

// ---------------------------------------------------------------- angle joint

ZComponentAngleJoint::ZComponentAngleJoint() : mWorld(SharedWorld()), mJoint(new ZAngleJoint())
{
    SetName("AngleJoint");
}

ZMetaData* ZComponentAngleJoint::GetMetaData() const
{
    return ::GetMetaData<ZComponentAngleJoint>();
}

void ZComponentAngleJoint::Reflect(ZMetaData& meta)
{
    using J = ZComponentAngleJoint;
    meta.AddBase<ZComponent, J>().AddConstructor<J>().AddProperty("Coeff", &J::GetCoeff, &J::SetCoeff);
}

void ZComponentAngleJoint::SetupJoint()
{
    SetupOnRigidBody(mOwner, mBody, mJoint.get());
}

void ZComponentAngleJoint::OnAdd()
{
    ZComponent::OnAdd();
    SetupJoint();
}

void ZComponentAngleJoint::OnStart()
{
    ZComponent::OnStart();
    SetupJoint();
    mWorld->AddJoint(mJoint.get());
}

void ZComponentAngleJoint::OnStop()
{
    ZComponent::OnStop();
    SetupJoint();
    mWorld->RemoveJoint(mJoint.get());
}

// ---------------------------------------------------------------- point-body ball joint

ZComponentPointBodyBallJoint::ZComponentPointBodyBallJoint()
    : mWorld(SharedWorld()), mJoint(new ZParticleBodyBallJoint())
{
    SetName("PointBodyBallJoint");
}

ZMetaData* ZComponentPointBodyBallJoint::GetMetaData() const
{
    return ::GetMetaData<ZComponentPointBodyBallJoint>();
}

void ZComponentPointBodyBallJoint::Reflect(ZMetaData& meta)
{
    using J = ZComponentPointBodyBallJoint;
    meta.AddBase<ZComponent, J>()
        .AddConstructor<J>()
        .AddProperty("ParticleIndex", &J::GetParticleIndex, &J::SetParticleIndex)
        .AddProperty("OtherBodyPath", &J::GetOtherBodyPath, &J::SetOtherBodyPath);
}

// The index reaches the joint only through a setup that finds both bodies. Until then it waits in
// mParticleIndex.
void ZComponentPointBodyBallJoint::SetParticleIndex(int index)
{
    mParticleIndex = index;
    SetupJoint();
}

void ZComponentPointBodyBallJoint::SetOtherBodyPath(const std::string& path)
{
    mOtherBodyPath = path;
    SetupJoint();
}

void ZComponentPointBodyBallJoint::SetupJoint()
{
    if (!mOwner)
        return;
    // Dropped first and set again only after both searches succeed, so a set mOtherBody means that
    // both bodies were found.
    mOtherBody = nullptr;
    ZBody* own = RigidBodyOf(mOwner);
    // A node with both components is joined by its rigid body; the rope is asked only when there
    // is none.
    if (!own)
        own = RopeBodyOf(mOwner);
    mOwnBody = own;
    ZNode2D* root = mOwner->GetRoot();
    if (!own || !root)
        return;
    // A rope is never the other body.
    ZBody* other = RigidBodyOf(root->FindNode(mOtherBodyPath));
    if (!other)
    {
        // Without a partner neither body stays recorded, while the joint object keeps the bodies
        // and index of its last complete setup.
        mOwnBody = nullptr;
        return;
    }
    mOtherBody = other;
    // Bodies and index go in before Rebuild, which works from them. The index is passed on as it
    // stands, the default -1 included.
    mJoint->SetSourceBody(own);
    mJoint->SetOtherBody(other);
    mJoint->mParticleIndex = mParticleIndex;
    mJoint->Rebuild();
}

void ZComponentPointBodyBallJoint::OnAdd()
{
    ZComponent::OnAdd();
    SetupJoint();
}

void ZComponentPointBodyBallJoint::OnStart()
{
    ZComponent::OnStart();
    SetupJoint();
    mWorld->AddJoint(mJoint.get());
}

void ZComponentPointBodyBallJoint::OnStop()
{
    ZComponent::OnStop();
    SetupJoint();
    mWorld->RemoveJoint(mJoint.get());
}
