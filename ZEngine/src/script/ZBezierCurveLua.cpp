/*
 * Binds the Bezier curve node together with the types its script interface goes with: its points,
 * the indexed polygon and two render components. Static initialisers fill the type operations
 * first, then register one function, for the curve alone. When that function runs with a state, it
 * declares the curve's script class and those of the related types in the same pass.
 */
#include "script/ZBezierCurveLua.h"

#include "physics/components/ZComponentPolygonRender.h"
#include "scene/ZBezierCurve.h"
#include "scene/ZComponentLineRender.h"
#include "scene/ZIndexedPolygon.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaContainer.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
// The curve, the polygon and the components travel to scripts as references; a point and a point
// list as copies.
const bool sGeometryOperations = [] {
    ZLuaFillObjectOperations<ZBezierCurve>(GetMetaData<ZBezierCurve>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZIndexedPolygon>(GetMetaData<ZIndexedPolygon>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZComponentLineRender>(GetMetaData<ZComponentLineRender>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZComponentPolygonRender>(GetMetaData<ZComponentPolygonRender>()->GetTypeOperations());
    // Points get value operations, so a script that changes a point it has read changes its own
    // copy, not the curve.
    ZLuaFillValueOperations<ZBezierCurvePoint>();
    ZLuaFillValueOperations<ZBezierCurvePoints>();
    return true;
}();
// The single binding for all the classes here: the polygon, component and point classes appear in
// a state only when the curve's function runs on it.
const bool sBound = ZLuaBindType<ZBezierCurve>(&RegisterBezierCurveLua);
} // namespace

void RegisterBezierCurveLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    using C = ZBezierCurve;
    ZLuaClass<C>(L, "ZBezierCurve")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetApproximation", [](C& curve) { return curve.GetApproximation(); })
        .Method("IsClosed", &C::IsClosed)
        .Method("SetClosed", &C::SetClosed)
        .Method("GetPositionAt", &C::GetPositionAt)
        .Method("GetBezierPositionAt", &C::GetBezierPositionAt)
        .Method("GetNormalAt", &C::GetNormalAt)
        .Method("GetClosestPoint", &C::GetClosestPoint);

    // The classes that bind no names of their own still reach scripts as what they derive from.
    ZLuaClass<ZIndexedPolygon>(L, "ZIndexedPolygon").Bases<ZObject>();
    ZLuaClass<ZComponentLineRender>(L, "ZComponentLineRender").Bases<ZComponent>();
    ZLuaClass<ZComponentPolygonRender>(L, "ZComponentPolygonRender").Bases<ZComponent>();
    using P = ZBezierCurvePoint;
    // The getter lambdas return by value, so a script reading Position receives a separate value.
    // Changing a coordinate of that result leaves the point as it was; assigning the whole value
    // back to Position goes through SetPosition. ControlA and ControlB work the same way.
    ZLuaClass<P>(L, "ZBezierCurvePoint")
        .Constructors<ZLuaCtor<>>()
        .Property("Position", [](const P& p) { return p.GetPosition(); }, &P::SetPosition)
        .Property("ControlA", [](const P& p) { return p.GetControlA(); }, &P::SetControlA)
        .Property("ControlB", [](const P& p) { return p.GetControlB(); }, &P::SetControlB)
        .Property("Symmetric", &P::IsSymmetric, &P::SetSymmetric);
}
