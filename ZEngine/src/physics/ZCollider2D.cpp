/*
 * Answers point, ray and overlap queries for scene nodes through the polygon that GetPolygon
 * returns. Its vertices are local to the node, so points are converted to local space and results
 * back to world space, while pair and ray tests get world matrices brought up to date just before.
 * Without a polygon the tests report no hit. The second class holds an indexed polygon and can
 * shift its vertices to fit the node's own box.
 */
#include "physics/ZCollider2D.h"

#include "core/RegisterType.h"
#include "math/ZRectF.h"
#include "render/ZRender.h"

#include <algorithm>
#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZCollider2D>("ZCollider2D", &ZCollider2D::Reflect);
    RegisterType<ZIndexedPolygonColliderBase>("ZIndexedPolygonColliderBase", &ZIndexedPolygonColliderBase::Reflect);
    return true;
}();

vec2 XY(const vec3& v)
{
    return vec2(v.x, v.y);
}
} // namespace

ZCollider2D::ZCollider2D()
{
    mName = "NewCollider2D";
}

ZMetaData* ZCollider2D::GetMetaData() const
{
    return ::GetMetaData<ZCollider2D>();
}

void ZCollider2D::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZCollider2D>().AddConstructor<ZCollider2D>();
}

ZNode2D* ZCollider2D::PickNodesByRay(const vec3& from, const vec3& to, std::vector<RayHit>& hits, bool recursive,
                                     uint32_t depth)
{
    // The callback ignores its first argument and uses the world point, because IsPointInside does
    // its own conversion to local space.
    return PickNodesByRayImpl(from, to, hits, recursive, depth,
                              [this](const vec2&, const vec3& world) { return IsPointInside(XY(world)); });
}

bool ZCollider2D::IntersectsWith(ZCollider2D* other, std::vector<ZConvexCollisionInfo>* list)
{
    // Cleared ahead of the early returns, so a call that stops there leaves no entries from an
    // earlier one.
    if (list)
        list->clear();
    if (!other)
        return false;
    ZPolygonInterface* a = GetPolygon();
    ZPolygonInterface* b = other->GetPolygon();
    if (!a || !b)
        return false;
    UpdateMatrixIfNeeded();
    other->UpdateMatrixIfNeeded();
    return CollidePolygons(a, GetWorldMatrix(), b, other->GetWorldMatrix(), list);
}

std::vector<vec2> ZCollider2D::GetWorldPolygon()
{
    std::vector<vec2> out;
    ZPolygonInterface* polygon = GetPolygon();
    if (!polygon)
        return out;
    for (const vec2& v : polygon->GetVertices())
        out.push_back(XY(LocalToWorld(vec3(v.x, v.y, 0.0f))));
    return out;
}

bool ZCollider2D::IsPointInside(const vec2& point)
{
    ZPolygonInterface* polygon = GetPolygon();
    if (!polygon)
        return false;
    return polygon->IsPointInside(XY(WorldToLocal(vec3(point.x, point.y, 0.0f))));
}

// Hands the point back unchanged when there is no polygon, when it already lies inside or when the
// search fails; the result does not tell these cases apart.
vec2 ZCollider2D::GetClosestPoint(const vec2& point)
{
    ZPolygonInterface* polygon = GetPolygon();
    if (!polygon || IsPointInside(point))
        return point;
    const vec2 local = XY(WorldToLocal(vec3(point.x, point.y, 0.0f)));
    vec2 closest;
    int a = 0;
    int b = 0;
    if (!polygon->GetClosestPoint(local, closest, a, b, false))
        return point;
    return XY(LocalToWorld(vec3(closest.x, closest.y, 0.0f)));
}

ZNodeRayCastInfo ZCollider2D::RayCast(ZNode2D* root, const ZRay2D& ray, float maxDistance,
                                      const std::function<bool(ZCollider2D*)>& filter)
{
    ZNodeRayCastInfo result;
    if (!root)
        return result;
    // The filter could destroy the root as well, so it is watched weakly and looked up again
    // before each measurement.
    const ZWeak<ZNode2D> rootWeak(root);
    // The filter calls out and may change the tree: the accepted colliders are held, and measured once
    // the filter has answered for all of them.
    std::vector<ptr<ZCollider2D>> accepted;
    root->Enumerate([&](ZNode2D* node) {
        auto* collider = dynamic_cast<ZCollider2D*>(node);
        if (!collider || !collider->GetPolygon())
            return;
        // Taken before the filter runs, so the collider outlives the call even if the filter
        // removes it from the tree.
        const ptr<ZCollider2D> held(collider);
        if (!filter || filter(collider))
            accepted.push_back(held);
    });
    for (const ptr<ZCollider2D>& collider : accepted)
    {
        ZNode2D* liveRoot = rootWeak.Get();
        ZPolygonInterface* polygon = collider->GetPolygon();
        if (!liveRoot || !polygon || !collider->IsChildOf(liveRoot))
            continue;
        collider->UpdateMatrixIfNeeded();
        ZRayCastInfo hit;
        if (!RayCastPolygon(ray, polygon, collider->GetWorldMatrix(), &hit, maxDistance))
            continue;
        // The smallest time wins and a tie keeps the earlier collider: 0.7 followed by 0.3 leaves
        // 0.3. The assignment copies only the base part, so Collider is set separately.
        if (result.IsNull || hit.Time < result.Time)
        {
            static_cast<ZRayCastInfo&>(result) = hit;
            result.Collider = collider.get();
        }
    }
    return result;
}

// ---------------------------------------------------------------- polygon colliders

ZIndexedPolygonColliderBase::ZIndexedPolygonColliderBase() : mPolygon(new ZIndexedPolygon())
{
    mName = "newCollider2D";
}

ZIndexedPolygonColliderBase::ZIndexedPolygonColliderBase(const std::string& name) : ZIndexedPolygonColliderBase()
{
    SetIsAnchorPercent(true);
    SetName(name);
}

ZMetaData* ZIndexedPolygonColliderBase::GetMetaData() const
{
    return ::GetMetaData<ZIndexedPolygonColliderBase>();
}

void ZIndexedPolygonColliderBase::Reflect(ZMetaData& meta)
{
    using C = ZIndexedPolygonColliderBase;
    meta.AddBase<ZCollider2D, C>()
        .AddConstructor<C>()
        .AddProperty("Polygon", &C::GetIndexedPolygon, &C::SetPolygon, { "Hidden" });
}

// Null is replaced by an empty polygon, since DrawDebug, EmitPolygonChanged and RebuildPolygon use
// mPolygon without a test.
void ZIndexedPolygonColliderBase::SetPolygon(ZIndexedPolygon* polygon)
{
    mPolygon = polygon ? ptr<ZIndexedPolygon>(polygon) : ptr<ZIndexedPolygon>(new ZIndexedPolygon());
}

ZNode2D* ZIndexedPolygonColliderBase::PickNode(const vec2& point, bool recursive)
{
    ShouldUpdateMatrix();
    if (recursive)
    {
        // The copy holds the children, so the loop does not depend on mChilds staying unchanged.
        // The last child is asked first, and a hit there goes before this node.
        std::vector<ptr<ZNode2D>> childs(mChilds.begin(), mChilds.end());
        for (auto it = childs.rbegin(); it != childs.rend(); ++it)
        {
            if (ZNode2D* hit = (*it)->PickNode(point, true))
                return hit;
        }
    }
    return IsPointInside(point) ? this : nullptr;
}

void ZIndexedPolygonColliderBase::DrawDebug()
{
    UpdateMatrixIfNeeded();
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, GetWorldMatrix());
    mPolygon->DrawDebug();
    gRender.PopState(ZRenderState::Model);
}

void ZIndexedPolygonColliderBase::EmitPolygonChanged()
{
    mPolygon->mChangedSignal.Emit(MakeObjectValue(mPolygon.get()), ZSignal::Arguments());
}

bool ZIndexedPolygonColliderBase::IsSameSize(const vec2& size)
{
    const vec2 current = GetSize();
    // The difference is relative to the requested size: 200.001 against 200 is off by 5e-6 and not
    // the same. A requested 0 is compared by absolute difference, which avoids dividing by zero.
    auto same = [](float a, float b) { return std::fabs(a - b) / std::fabs(b == 0.0f ? 1.0f : b) < 1e-6f; };
    return same(current.x, size.x) && same(current.y, size.y);
}

// Shifts the vertices so that x starts at 0 and y ends at 0. A span of 2 to 6 by 1 to 4 shifts by
// (-2, -4) and gives size 4 by 3; an anchor of (0, 0) becomes (-2, 4), its y taking the opposite
// sign. An empty polygon changes nothing.
void ZIndexedPolygonColliderBase::RebuildPolygon()
{
    const std::vector<vec2>& vertices = mPolygon->GetVertices();
    if (vertices.empty())
        return;
    const bool anchorPercent = IsAnchorPercent();
    const bool sizePercent = IsSizePercent();
    const bool positionPercent = IsPositionPercent();
    // With the percent modes off, size, anchor and position are read and written as plain units;
    // the saved modes return at the end.
    SetIsSizePercent(false);
    SetIsAnchorPercent(false);
    SetIsPositionPercent(false);
    const vec2 anchor = GetAnchor();
    const vec3 position = GetPosition();

    float minX = vertices[0].x, maxX = vertices[0].x, minY = vertices[0].y, maxY = vertices[0].y;
    for (const vec2& v : vertices)
    {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    const int count = static_cast<int>(vertices.size());
    for (int i = 0; i < count; ++i)
    {
        const vec2 v = mPolygon->GetVertex(i);
        mPolygon->SetVertex(i, vec2(v.x - minX, v.y - maxY));
    }
    // The qualified call runs ZNode2D's own SetSize and bypasses any override.
    ZNode2D::SetSize(vec2(maxX - minX, maxY - minY));
    SetAnchor(vec2(anchor.x - minX, anchor.y + maxY));
    SetPosition(vec3(position.x, position.y, 0.0f));

    SetIsAnchorPercent(anchorPercent);
    SetIsSizePercent(sizePercent);
    SetIsPositionPercent(positionPercent);
}
