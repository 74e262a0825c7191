#include "script/ZBezierCurveLua.h"

#include "physics/components/ZComponentPolygonRender.h"
#include "scene/ZBezierCurve.h"
#include "scene/ZComponentLineRender.h"
#include "scene/ZIndexedPolygon.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
// The curve, the polygon and the components travel to scripts as references; a point as a copy.
const bool sGeometryOperations = [] {
    ZLuaFillObjectOperations<ZBezierCurve>(GetMetaData<ZBezierCurve>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZIndexedPolygon>(GetMetaData<ZIndexedPolygon>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZComponentLineRender>(GetMetaData<ZComponentLineRender>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZComponentPolygonRender>(GetMetaData<ZComponentPolygonRender>()->GetTypeOperations());
    ZLuaFillValueOperations<ZBezierCurvePoint>();
    return true;
}();
} // namespace

void RegisterBezierCurveLua(ZLuaState* state)
{
    if (!state)
        return;
    using C = ZBezierCurve;
    ZLuaClass<C>(state->GetLuaState(), "ZBezierCurve")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetApproximation", [](C& curve) { return curve.GetApproximation(); })
        .Method("IsClosed", &C::IsClosed)
        .Method("SetClosed", &C::SetClosed)
        .Method("GetPositionAt", &C::GetPositionAt)
        .Method("GetBezierPositionAt", &C::GetBezierPositionAt)
        .Method("GetNormalAt", &C::GetNormalAt)
        .Method("GetClosestPoint", &C::GetClosestPoint);
}
