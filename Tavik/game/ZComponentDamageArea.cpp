/*
 * Finds the creature when play starts and takes health from it on each update in which it meets
 * the area. OnAdd keeps the owner as a collider, OnStart searches the tree from that collider's
 * root, and OnUpdate needs both results, so an owner that is no collider leaves the component
 * idle. The body's centre is tested first, in the collider's local space; the outlines are built
 * in world space only when that test fails.
 */
#include "game/ZComponentDamageArea.h"

#include "core/RegisterType.h"
#include "game/ZComponentTavik.h"
#include "game/ZTavikBody.h"
#include "math/PolygonGeometry.h"
#include "physics/ZCollider2D.h"
#include "scene/ZNode2D.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentDamageArea>("ZComponentDamageArea", &ZComponentDamageArea::Reflect);
    return true;
}();

// The collider's outline in world coordinates, in the order of its outline indexes.
std::vector<vec2> WorldOutline(ZCollider2D* collider)
{
    std::vector<vec2> outline;
    ZPolygonInterface* polygon = collider->GetPolygon();
    if (!polygon)
        return outline;
    const std::vector<vec2>& vertices = polygon->GetProcessedVertices();
    for (int index : polygon->GetProcessedIndexes())
    {
        // An index outside the vertex list is dropped, and its neighbours in the outline then join
        // directly.
        if (index < 0 || index >= static_cast<int>(vertices.size()))
            continue;
        const vec3 p = collider->LocalToWorld(vec3(vertices[index].x, vertices[index].y, 0.0f));
        outline.emplace_back(p.x, p.y);
    }
    return outline;
}
} // namespace

ZComponentDamageArea::ZComponentDamageArea()
{
    SetName("DamageArea");
}

ZMetaData* ZComponentDamageArea::GetMetaData() const
{
    return ::GetMetaData<ZComponentDamageArea>();
}

void ZComponentDamageArea::Reflect(ZMetaData& meta)
{
    using D = ZComponentDamageArea;
    meta.AddBase<ZComponent, D>()
        .AddConstructor<D>()
        .AddField("mHitPerSecond", &D::mHitPerSecond)
        .AddField("mTavikColliderName", &D::mTavikColliderName);
}

void ZComponentDamageArea::OnAdd()
{
    ZComponent::OnAdd();
    if (auto* collider = dynamic_cast<ZCollider2D*>(mOwner))
        mCollider = collider;
}

void ZComponentDamageArea::OnStart()
{
    ZComponent::OnStart();
    // Cleared first because the search below skips every node once mTavik is set; a creature kept
    // from an earlier start would end the search before it began.
    mTavik = nullptr;
    mTavikCollider = nullptr;
    ZCollider2D* const collider = mCollider.Get();
    ZNode2D* root = collider ? collider->GetRoot() : nullptr;
    if (!root)
        return;
    root->FindNodes([this](ZNode2D* node) {
        if (mTavik.Get())
            return false;
        if (auto* tavik = dynamic_cast<ZComponentTavik*>(node->GetComponent("Tavik")))
            mTavik = tavik;
        // Nodes visited before the creature write this too, each overwriting the last. The
        // creature's own node is the final one to do so, which leaves the path resolved from
        // there.
        if (!mTavikColliderName.empty())
            mTavikCollider = dynamic_cast<ZCollider2D*>(node->FindNode(mTavikColliderName));
        return false;
    });
}

void ZComponentDamageArea::OnStop()
{
    ZComponent::OnStop();
    mTavik = nullptr;
    mTavikCollider = nullptr;
}

void ZComponentDamageArea::OnUpdate(float dt)
{
    ZCollider2D* const collider = mCollider.Get();
    ZComponentTavik* const tavik = mTavik.Get();
    if (!IsStarted() || !tavik || !collider || tavik->IsDead() || !tavik->GetBody())
        return;
    ZPolygonInterface* polygon = collider->GetPolygon();
    if (!polygon)
        return;
    const vec2 centre = tavik->GetBody()->GetPosition();
    const vec3 local = collider->WorldToLocal(vec3(centre.x, centre.y, 0.0f));
    if (polygon->IsPointInside(vec2(local.x, local.y)))
    {
        // Scaled by the frame time: 10 per second over a frame of 0.02 s takes 0.2. The return
        // keeps the outline test from adding a second hit.
        tavik->Hit(mHitPerSecond * dt);
        return;
    }
    if (mTavikCollider.Get() && PolygonsIntersect(WorldOutline(collider), WorldOutline(mTavikCollider.Get())))
        tavik->Hit(mHitPerSecond * dt);
}
