/*
 * Gives scripts the collider classes together with the ray and hit records their queries take and
 * return. Static initialisers first fill the object operations of the five collider types, then
 * hand one registration function to ZLuaBindType. That function declares the records, then the
 * collider base with its static queries, then the polygon base and the three shapes built on it.
 */
#include "script/ZCollider2DLua.h"

#include "physics/ZCollider2D.h"
#include "physics/ZColliderEllipse.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZColliderShape.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

#include <functional>
#include <vector>

namespace
{
// Colliders travel to scripts as references; rays and hit records as copies.
const bool sColliderOperations = [] {
    ZLuaFillObjectOperations<ZCollider2D>(GetMetaData<ZCollider2D>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZIndexedPolygonColliderBase>(GetMetaData<ZIndexedPolygonColliderBase>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZColliderEllipse>(GetMetaData<ZColliderEllipse>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZColliderQuad>(GetMetaData<ZColliderQuad>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZColliderShape>(GetMetaData<ZColliderShape>()->GetTypeOperations());
    return true;
}();
// Only ZCollider2D is bound here, yet its function registers the records and derived colliders
// too, so a class added there needs no binding of its own.
const bool sBound = ZLuaBindType<ZCollider2D>(&RegisterCollider2DLua);
} // namespace

void RegisterCollider2DLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    ZLuaClass<ZRay2D>(L, "ZRay2D")
        .Constructors<ZLuaCtor<vec2, vec2>>()
        .Method("SetOrigin", &ZRay2D::SetOrigin)
        .Method("GetOrigin", [](const ZRay2D& ray) { return ray.GetOrigin(); })
        .Method("SetDirection", &ZRay2D::SetDirection)
        .Method("GetDirection", [](const ZRay2D& ray) { return ray.GetDirection(); })
        .Method("PointAt", &ZRay2D::PointAt);
    ZLuaClass<ZNodeRayCastInfo>(L, "ZNodeRayCastInfo")
        .Constructors<ZLuaCtor<>>()
        .Field("Collider", &ZNodeRayCastInfo::Collider)
        .Field("IsNull", &ZNodeRayCastInfo::IsNull)
        .Field("Normal", &ZNodeRayCastInfo::Normal)
        .Field("Point", &ZNodeRayCastInfo::Point)
        .Field("Time", &ZNodeRayCastInfo::Time);
    ZLuaClass<ZConvexCollisionInfo>(L, "ZConvexCollisionInfo")
        .Constructors<ZLuaCtor<>>()
        .Field("Depth", &ZConvexCollisionInfo::Depth)
        .Field("Normal", &ZConvexCollisionInfo::Normal)
        .Field("IsNull", &ZConvexCollisionInfo::IsNull);
    using C = ZCollider2D;
    // The pair and point queries are statics that take the collider as an argument, so a null
    // first collider gets an answer instead of a call through null: false, or for GetClosestPoint
    // the point itself.
    ZLuaClass<C>(L, "ZCollider2D")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Static("IntersectsWith", [](C* a, C* b) { return a && a->IntersectsWith(b); })
        .Static("IsPointInside", [](C* collider, const vec2& point) { return collider && collider->IsPointInside(point); })
        .Static("GetClosestPoint",
                [](C* collider, const vec2& point) { return collider ? collider->GetClosestPoint(point) : point; })
        .Static("CheckIntersection",
                [](C* a, C* b) {
                    std::vector<ZConvexCollisionInfo> list;
                    // Both colliders are checked, so with either one null the list stays empty and
                    // the script still receives a list.
                    if (a && b)
                        a->IntersectsWith(b, &list);
                    return list;
                })
        .Static("RayCast", [](ZNode2D* root, const ZRay2D& ray, float maxDistance,
                              const std::function<bool(ZCollider2D*)>& filter) {
            // Root, distance and filter go on unchanged; what a null root or an empty filter means
            // is decided in ZCollider2D::RayCast.
            return ZCollider2D::RayCast(root, ray, maxDistance, filter);
        });
    // Declares no constructor, being the shared base that the three shapes below name.
    ZLuaClass<ZIndexedPolygonColliderBase>(L, "ZIndexedPolygonColliderBase").Bases<ZCollider2D>();
    ZLuaClass<ZColliderEllipse>(L, "ZColliderEllipse").Bases<ZIndexedPolygonColliderBase>().Constructors<ZLuaCtor<>>();
    ZLuaClass<ZColliderQuad>(L, "ZColliderQuad").Bases<ZIndexedPolygonColliderBase>().Constructors<ZLuaCtor<>>();
    ZLuaClass<ZColliderShape>(L, "ZColliderShape").Bases<ZIndexedPolygonColliderBase>().Constructors<ZLuaCtor<>>();
}
