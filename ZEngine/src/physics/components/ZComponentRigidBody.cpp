/*
 * Builds a body of particles and springs from the owner's collider polygon and keeps node and body
 * together. RebuildBody creates the parts, has ApplyBodyType set type and mass, then places the
 * body where the node is. OnStart saves the node's state, rebuilds and joins the world; OnStop
 * restores that state and leaves. In between, OnUpdate copies the body to the node or the node to
 * the body, depending on which of them leads. Rebuilds and type changes requested during a physics
 * step wait until it has ended.
 */
#include "physics/components/ZComponentRigidBody.h"

#include "core/RegisterType.h"
#include "physics/ZBody.h"
#include "physics/ZCollider2D.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"
#include "scene/NodeGeometry.h"
#include "scene/ZNode2D.h"

#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentRigidBody>("ZComponentRigidBody", &ZComponentRigidBody::Reflect);
    return true;
}();

vec2 XY(const vec3& v)
{
    return vec2(v.x, v.y);
}

// |a - b| / |b| < 1e-6, with b taken as 1 when it is 0.
bool NearlySame(float a, float b)
{
    return std::fabs(a - b) / std::fabs(b == 0.0f ? 1.0f : b) < 1e-6f;
}
} // namespace

ZComponentRigidBody::ZComponentRigidBody() : ZComponentRigidBody(false) {}

ZComponentRigidBody::ZComponentRigidBody(bool dynamic)
    : mWorld(ZPhysicsManager::Instance()->GetWorld()), mBody(new ZBody()), mDynamic(dynamic)
{
    SetName("RigidBody");
    mBody->mOwnerPointer = this;
}

ZComponentRigidBody::~ZComponentRigidBody()
{
    // The body is reference counted and can outlive this component, for instance while a follower
    // holds it, so the back pointer must not stay behind.
    mBody->mOwnerPointer = nullptr;
}

ZMetaData* ZComponentRigidBody::GetMetaData() const
{
    return ::GetMetaData<ZComponentRigidBody>();
}

void ZComponentRigidBody::Reflect(ZMetaData& meta)
{
    using R = ZComponentRigidBody;
    meta.AddBase<ZComponent, R>()
        .AddConstructor<R>()
        .AddField("mTags", &R::mTags)
        .AddProperty("Elasticity", &R::GetElasticity, &R::SetElasticity)
        .AddProperty("Friction", &R::GetFriction, &R::SetFriction)
        .AddProperty("Mass", &R::GetMass, &R::SetMass)
        .AddProperty("AutoMass", &R::IsAutoMass, &R::SetAutoMass)
        .AddProperty("FreezedOnStart", &R::IsFreezedOnStart, &R::SetFreezedOnStart)
        .AddProperty("Layer", &R::GetLayer, &R::SetLayer)
        .AddProperty("Dynamic", &R::IsDynamic, &R::SetDynamic)
        .AddProperty("Sensor", &R::IsSensor, &R::SetSensor);
}

// ---------------------------------------------------------------- properties

float ZComponentRigidBody::GetElasticity() const
{
    return mBody->mElasticity;
}

void ZComponentRigidBody::SetElasticity(float value)
{
    mBody->mElasticity = value;
}

float ZComponentRigidBody::GetFriction() const
{
    return mBody->mFriction;
}

void ZComponentRigidBody::SetFriction(float value)
{
    mBody->mFriction = value;
}

float ZComponentRigidBody::GetMass() const
{
    return mBody->mMass;
}

// The value lasts only as long as the body type allows: ApplyBodyType replaces it with the area's
// mass for a dynamic body with AutoMass, and with 0 for a static body or a sensor.
void ZComponentRigidBody::SetMass(float mass)
{
    mBody->SetMass(mass);
}

void ZComponentRigidBody::SetAutoMass(bool autoMass)
{
    mAutoMass = autoMass;
    RebuildBody();
}

int ZComponentRigidBody::GetLayer() const
{
    return mBody->GetLayer();
}

void ZComponentRigidBody::SetLayer(int layer)
{
    mBody->SetLayer(layer);
}

void ZComponentRigidBody::SetDynamic(bool dynamic)
{
    if (dynamic == mDynamic)
        return;
    mDynamic = dynamic;
    // Without an owner just the flag changes, and the rebuild in OnAdd applies it later.
    if (mOwner)
        ApplyBodyType();
}

void ZComponentRigidBody::SetSensor(bool sensor)
{
    if (sensor == mSensor)
        return;
    mSensor = sensor;
    if (mOwner)
        ApplyBodyType();
}

// ---------------------------------------------------------------- building

bool ZComponentRigidBody::DeferWhileStepping(void (ZComponentRigidBody::*work)())
{
    // True tells the caller to return at once, because the work is queued for after the running
    // step; false tells it to go ahead now. A body that is in no world is not being stepped, so
    // its work is not deferred.
    ZPhysicsWorld* world = mBody->GetWorld();
    if (!world || !world->IsStepping())
        return false;
    // The captured pointer keeps the component alive until the queue runs, even if its node drops
    // it in the meantime.
    ptr<ZComponentRigidBody> self(this);
    world->RunAfterStep([self, work] { (self.get()->*work)(); });
    return true;
}

void ZComponentRigidBody::RebuildBody()
{
    // The step's contacts point at the particles a rebuild deletes.
    if (DeferWhileStepping(&ZComponentRigidBody::RebuildBody))
        return;
    auto* collider = dynamic_cast<ZCollider2D*>(mOwner);
    if (!collider)
        return;
    ZPolygonInterface* polygon = collider->GetPolygon();
    if (!polygon)
        return;
    // The checks come before Clear, so a missing collider or polygon, or fewer than three
    // vertices, leaves the previous body whole.
    const std::vector<vec2> vertices = polygon->GetProcessedVertices();
    if (vertices.size() < 3)
        return;

    ZBody* body = mBody.get();
    body->Clear();
    // Particle i is made from vertex i. The convex parts and springs below use polygon indices on
    // the particles and depend on this order.
    for (const vec2& v : vertices)
        body->mParticles.push_back(new ZParticle(v, false));
    const int parts = polygon->GetConvexesCount();
    for (int c = 0; c < parts; ++c)
    {
        const std::vector<int>& indices = polygon->GetConvex(c);
        ZConvexPart part;
        part.mIndices = indices;
        body->mConvexParts.push_back(part);
        const size_t n = indices.size();
        // The modulo closes the loop: a part 0,1,2 gives the edges 0-1, 1-2 and 2-0. An edge
        // shared by two parts gets a spring from each of them.
        for (size_t k = 0; k < n; ++k)
        {
            const size_t a = static_cast<size_t>(indices[k]);
            const size_t b = static_cast<size_t>(indices[(k + 1) % n]);
            body->mOutlineSprings.push_back(new ZSpring(body->mParticles[a], body->mParticles[b], 1.0f));
        }
    }
    const size_t count = body->mParticles.size();
    // Starting j at i + 1 ties each pair once. Four particles give 6 springs and 40 give 780, so
    // the cost grows with the square of the vertex count.
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            body->mConstraints.push_back(new ZSpring(body->mParticles[i], body->mParticles[j], 0.1f));
    body->mTags = mTags;
    // Taken while the particles still have the polygon's local coordinates, so the node's position
    // and rotation do not enter the rest shape.
    body->CaptureRestShape();
    body->UpdateState();
    ApplyBodyType();

    // c is the body's position in local space, and the body moves by the difference between c
    // mapped to the world and c itself. If (2, 1) maps to (12, 6), the shift is (10, 5). The value
    // is needed again for the anchor below, so it is kept from before the move.
    const vec2 c = body->GetPosition();
    body->Translate(XY(mOwner->LocalToWorld(vec3(c.x, c.y, 0.0f))) - c);
    body->Rotate(mOwner->GetRotation());

    // The node moves onto the body's position, expressed in the parent's space if there is a
    // parent. Its z is kept, since the body has none.
    const vec2 p = body->GetPosition();
    const float z = mOwner->GetPosition().z;
    if (ZNode2D* parent = mOwner->GetParent())
    {
        const vec3 local = parent->WorldToLocal(vec3(p.x, p.y, 0.0f));
        mOwner->SetPosition(vec3(local.x, local.y, z));
    }
    else
        mOwner->SetPosition(vec3(p.x, p.y, z));
    body->mFreezeed = mFreezedOnStart;
    // Percent mode goes off because c is a length and not a share of the size. With the node now
    // at the body's position, the anchor takes up the offset with y flipped: c = (2, 1) gives (2,
    // -1).
    mOwner->SetIsAnchorPercent(false);
    mOwner->SetAnchor(vec2(c.x, -c.y));
}

void ZComponentRigidBody::ApplyBodyType()
{
    if (DeferWhileStepping(&ZComponentRigidBody::ApplyBodyType))
        return;
    ZBody* body = mBody.get();
    // Contacts found under the old type and mass are dropped before either changes.
    mWorld->RemoveContactsOf(body);
    // Sensor wins over Dynamic: a sensor takes this branch whatever mDynamic says, and its
    // particles are fixed like those of a static body.
    if (!mDynamic || mSensor)
    {
        for (ZParticle* particle : body->mParticles)
        {
            particle->mMass = 0.0f;
            particle->mInvMass = 0.0f;
            particle->mFixed = true;
        }
        body->SetMass(0.0f);
        body->mType = mSensor ? ZBody::Sensor : ZBody::Static;
        return;
    }
    body->mType = ZBody::Dynamic;
    for (ZParticle* particle : body->mParticles)
        particle->mFixed = false;
    // The particles may be newly made, so the mass is set again even when its value has not
    // changed.
    if (mAutoMass)
        body->SetMassFromArea();
    else
        body->SetMass(body->mMass);
}

// ---------------------------------------------------------------- life cycle

void ZComponentRigidBody::OnAdd()
{
    ZComponent::OnAdd();
    RebuildBody();
}

void ZComponentRigidBody::OnStart()
{
    ZComponent::OnStart();
    if (mOwner)
    {
        // Saved ahead of RebuildBody, which moves the node and changes its anchor. Saved
        // afterwards, the state restored on stop would be the adjusted one.
        mSavedState["Position"] = Any(mOwner->GetPosition());
        mSavedState["Rotation"] = Any(mOwner->GetRotation());
        mSavedState["AnchorPercent"] = Any(mOwner->IsAnchorPercent());
        mSavedState["Anchor"] = Any(mOwner->GetAnchor());
        mSavedState["Dynamic"] = Any(mDynamic);
    }
    RebuildBody();
    mWorld->AddBody(mBody.get());
}

void ZComponentRigidBody::OnStop()
{
    ZComponent::OnStop();
    // The reset runs while the body is still in the world, where DeferWhileStepping can see a
    // running step.
    OnReset();
    mWorld->RemoveBody(mBody.get());
}

void ZComponentRigidBody::OnReset()
{
    if (mOwner)
    {
        // Gives null for a key that was not saved, so a reset before the first start restores
        // nothing and just rebuilds. The types in the casts below must match what OnStart stored.
        auto find = [this](const char* key) -> const Any* {
            auto it = mSavedState.find(key);
            return it == mSavedState.end() ? nullptr : &it->second;
        };
        if (const Any* position = find("Position"))
            mOwner->SetPosition(AnyCast<vec3>(*position));
        if (const Any* rotation = find("Rotation"))
            mOwner->SetRotation(AnyCast<float>(*rotation));
        if (const Any* percent = find("AnchorPercent"))
            mOwner->SetIsAnchorPercent(AnyCast<bool>(*percent));
        if (const Any* anchor = find("Anchor"))
            mOwner->SetAnchor(AnyCast<vec2>(*anchor));
        if (const Any* dynamic = find("Dynamic"))
        {
            const bool value = AnyCast<bool>(*dynamic);
            if (value != mDynamic)
            {
                mDynamic = value;
                ApplyBodyType();
            }
        }
    }
    // Comes last because it reads the restored position and rotation to place the body.
    RebuildBody();
}

void ZComponentRigidBody::OnUpdate(float)
{
    if (!IsStarted() || !mOwner)
        return;
    ZBody* body = mBody.get();
    ZPhysicsWorld* world = body->GetWorld();
    const vec2 p = body->GetPosition();
    const float r = body->GetRotation();
    ZNode2D* parent = mOwner->GetParent();
    // Decides who leads. In a running world a body with inverse mass drives its node; when the
    // world is paused or absent, or the body is immovable, the node drives the body, so moving a
    // static node takes its body along.
    if (world && !world->IsPaused() && body->mInvMass != 0.0f)
    {
        const vec3 own = mOwner->GetPosition();
        if (parent)
        {
            const vec3 local = parent->WorldToLocal(vec3(p.x, p.y, 0.0f));
            mOwner->SetPosition(vec3(local.x, local.y, own.z));
            mOwner->SetRotation(r);
            return;
        }
        // Avoids a write when nothing has moved. An x of 1000.0005 against 1000 is 5e-7 off and
        // counts as the same, but the rotation must match exactly, and a node whose z is not near
        // 0 is written on each update.
        if (NearlySame(own.x, p.x) && NearlySame(own.y, p.y) && std::fabs(own.z) < 1e-6f && mOwner->GetRotation() == r)
            return;
        mOwner->SetPosition(vec3(p.x, p.y, own.z));
        mOwner->SetRotation(r);
        return;
    }
    if (parent)
    {
        // Both sides are compared in world space. With the node at world (5, 0) and the body at
        // (3, 0), the body moves by (2, 0).
        const vec3 world3 = parent->LocalToWorld(mOwner->GetPosition());
        body->Translate(XY(world3) - p);
        body->Rotate(mOwner->GetWorldRotation() - r);
        return;
    }
    const vec3 own = mOwner->GetPosition();
    const vec2 d(own.x - p.x, own.y - p.y);
    if (d.x != 0.0f || d.y != 0.0f)
        body->Translate(d);
    const float turn = mOwner->GetRotation() - r;
    if (turn != 0.0f)
        body->Rotate(turn);
}

// ---------------------------------------------------------------- scale baking

void ZComponentRigidBody::BakeNodeScale(ZNode2D* node)
{
    // Moves the scale of a node with a rigid body into its size, hands the scale taken out to its
    // children and goes on down the tree. A node without the component is left unchanged, and its
    // children are visited.
    if (!node)
        return;
    ptr<ZComponentRigidBody> old(dynamic_cast<ZComponentRigidBody*>(node->GetComponent("RigidBody")));
    if (!old)
    {
        // A copy with owning pointers, so the walk does not depend on the live child list.
        const std::vector<ptr<ZNode2D>> childs(node->GetChilds().begin(), node->GetChilds().end());
        for (const ptr<ZNode2D>& child : childs)
            BakeNodeScale(child.get());
        return;
    }
    const vec2 accumulated = GetAccumulatedScale(node);
    // A zero scale cannot be divided out below, so this node and everything under it stay as they
    // are.
    if (accumulated.x == 0.0f || accumulated.y == 0.0f)
        return;

    // `old` keeps the replaced component alive until its members have been copied.
    ptr<ZComponentRigidBody> fresh(new ZComponentRigidBody());
    // The node's scale, anchor and size change while no rigid body component is attached; the new
    // one is added after them and so builds its body from the final geometry.
    node->RemoveComponent(old.get());

    const vec2 k = node->GetScale();
    const vec2 size = node->GetSize();
    // With k = 3 and an accumulated scale of 6, a size of 10 becomes 60 and the node's scale
    // becomes 0.5.
    const vec2 newSize(accumulated.x * size.x, accumulated.y * size.y);
    const vec2 newScale(k.x / accumulated.x, k.y / accumulated.y);
    node->SetScale(newScale);
    const vec2 anchor = node->GetAnchor();
    // The anchor keeps its proportion to the size: when 10 grows to 60, an anchor of 5 becomes 30.
    // An axis of size 0 has no such ratio and keeps its value.
    node->SetAnchor(vec2(size.x != 0.0f ? anchor.x * newSize.x / size.x : anchor.x,
                         size.y != 0.0f ? anchor.y * newSize.y / size.y : anchor.y));
    node->SetSize(newSize);

    ZMetaData* meta = old->GetMetaData();
    const Any source = MakeObjectValue(old.get());
    const Any target = MakeObjectValue(fresh.get());
    // Only members listed in Reflect are carried over, so a new setting has to be added there or
    // it falls back to its default here.
    for (size_t i = 0; i < meta->GetFieldCount(); ++i)
    {
        ZClassFieldBase* field = meta->GetFieldByIndex(i);
        Any to = field->Bind(target);
        to = field->Bind(source).GetValue();
    }
    // The new component has no owner yet, so setters such as SetDynamic and SetAutoMass store
    // their values without building anything.
    for (size_t i = 0; i < meta->GetPropertyCount(); ++i)
    {
        ZMetaProperty* property = meta->GetPropertyByIndex(i);
        Any to = property->Bind(target);
        to = property->Bind(source).GetValue();
    }
    node->AddComponent(fresh.get());

    // The children make up for what the node's scale lost. Going from 3 to 0.5 gives a factor of
    // 6, so a child at x = 2 with scale 1 ends at x = 12 with scale 6.
    const vec2 factor(k.x / newScale.x, k.y / newScale.y);
    const std::vector<ptr<ZNode2D>> childs(node->GetChilds().begin(), node->GetChilds().end());
    for (const ptr<ZNode2D>& child : childs)
    {
        const vec2 scale = child->GetScale();
        child->SetScale(vec2(scale.x * factor.x, scale.y * factor.y));
        const vec3 position = child->GetPosition();
        child->SetPosition(vec3(position.x * factor.x, position.y * factor.y, 0.0f));
        // Called after the child has its new scale, which the recursion reads in turn.
        BakeNodeScale(child.get());
    }
}
