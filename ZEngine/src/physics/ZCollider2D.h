// ZCollider2D: a scene node with a polygon outline in its local coordinates (origin at the node's
// top-left corner, y up, so a node of size (w, h) covers x 0..w and y -h..0). Colliders give rigid
// bodies their shape and answer geometric queries without any physics: inside tests, closest points,
// overlaps, the scene ray cast and the editor's ray pick. The base has no polygon; the polygon
// colliders derive from ZIndexedPolygonColliderBase.
#pragma once

#include "core/ZWeak.h"
#include "math/ZRay2D.h"
#include "physics/ZCollision.h"
#include "scene/ZIndexedPolygon.h"
#include "scene/ZNode2D.h"

#include <functional>
#include <string>
#include <vector>

class ZCollider2D;

// A scene ray cast's hit and the collider hit (null when nothing was hit). Records are kept by
// scripts and components: the collider is remembered weakly and reads as null once it has gone.
struct ZNodeRayCastInfo : ZRayCastInfo
{
    ZWeak<ZCollider2D> Collider;
};

class ZCollider2D : public ZNode2D
{
public:
    ZCollider2D();
    ~ZCollider2D() override = default;
    ZMetaData* GetMetaData() const override;

    // Ray picking against the polygon instead of the node rectangle.
    ZNode2D* PickNodesByRay(const vec3& from, const vec3& to, std::vector<RayHit>& hits, bool recursive,
                            uint32_t depth) override;
    // The collider's shape, null when it has none.
    virtual ZPolygonInterface* GetPolygon() { return nullptr; }

    // World coordinates throughout. With a list, it receives one record per overlapping pair of
    // convex parts; false when either collider has no polygon.
    bool IntersectsWith(ZCollider2D* other, std::vector<ZConvexCollisionInfo>* list = nullptr);
    // The raw vertices in world coordinates.
    std::vector<vec2> GetWorldPolygon();
    bool IsPointInside(const vec2& point);
    // The point itself when inside (or without an answer), else the nearest point of the outline.
    vec2 GetClosestPoint(const vec2& point);

    // The nearest hit among the colliders under root (root excluded, pre-order; ties keep the first
    // met). An empty filter accepts every collider. The filter is asked about every collider before any
    // is measured; a collider that is no longer under root by then is not hit.
    static ZNodeRayCastInfo RayCast(ZNode2D* root, const ZRay2D& ray, float maxDistance,
                                    const std::function<bool(ZCollider2D*)>& filter);

    static void Reflect(ZMetaData& meta);
};

class ZIndexedPolygonColliderBase : public ZCollider2D
{
public:
    ZIndexedPolygonColliderBase();
    ~ZIndexedPolygonColliderBase() override = default;
    ZMetaData* GetMetaData() const override;

    // Tests the polygon, not the rectangle, and ignores visibility.
    ZNode2D* PickNode(const vec2& point, bool recursive) override;
    void DrawDebug() override;
    ZPolygonInterface* GetPolygon() override { return mPolygon.get(); }
    // Fits the node's size, anchor and position to the polygon, keeping the outline in place.
    virtual void RebuildPolygon();

    // With SetPolygon, the "Polygon" property. It is read after the node's size, so a stored outline is
    // never scaled by the size read with it.
    ZIndexedPolygon* GetIndexedPolygon() const { return mPolygon.get(); }
    // Holds the new polygon and releases the old one; null stands for an empty polygon.
    void SetPolygon(ZIndexedPolygon* polygon);

    static void Reflect(ZMetaData& meta);

protected:
    // The named form of the polygon colliders: anchor in percent, the given name.
    explicit ZIndexedPolygonColliderBase(const std::string& name);
    // Tells the polygon's subscribers that the outline was made anew.
    void EmitPolygonChanged();
    // Whether a new size is the present one (per axis, relative to the new value).
    bool IsSameSize(const vec2& size);

    ptr<ZIndexedPolygon> mPolygon;
};
