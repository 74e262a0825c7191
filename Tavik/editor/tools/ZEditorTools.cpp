/*
 * Makes the editor's tools available in two stages. At program start-up the tool classes and their
 * Reflect functions go into the type registry; later, a call with a tool manager creates one
 * instance per free name and hands it over. The two lists cover the same 14 classes but are
 * independent, so a new tool needs an entry in both.
 */
#include "editor/tools/ZEditorTools.h"

#include "core/RegisterType.h"
#include "editor/tools/ZToolManager.h"
#include "editor/tools/ZToolPointEditors.h"
#include "editor/tools/ZToolPolygonCutterEx.h"
#include "editor/tools/ZToolShapes.h"
#include "editor/tools/ZToolTransformEx.h"
#include "editor/tools/ZToolUniversalEx.h"

#include <functional>
#include <utility>

namespace
{
// The constant exists to run the lambda during static initialization, so the types get registered
// without an explicit call.
const bool sToolsRegistered = [] {
    RegisterType<ZToolUniversalEx>("ZToolUniversalEx", &ZToolUniversalEx::Reflect);
    RegisterType<ZToolTranslateEx>("ZToolTranslateEx", &ZToolTranslateEx::Reflect);
    RegisterType<ZToolRotateEx>("ZToolRotateEx", &ZToolRotateEx::Reflect);
    RegisterType<ZToolScaleEx>("ZToolScaleEx", &ZToolScaleEx::Reflect);
    RegisterType<ZToolPolygonEx>("ZToolPolygonEx", &ZToolPolygonEx::Reflect);
    RegisterType<ZToolEllipseEx>("ZToolEllipseEx", &ZToolEllipseEx::Reflect);
    RegisterType<ZToolQuadEx>("ZToolQuadEx", &ZToolQuadEx::Reflect);
    RegisterType<ZToolAnchorEx>("ZToolAnchorEx", &ZToolAnchorEx::Reflect);
    RegisterType<ZToolBezierCurveEx>("ZToolBezierCurveEx", &ZToolBezierCurveEx::Reflect);
    RegisterType<ZToolEditBezierMeshEx>("ZToolEditBezierMeshEx", &ZToolEditBezierMeshEx::Reflect);
    RegisterType<ZToolEditDynamicBezierEx>("ZToolEditDynamicBezierEx", &ZToolEditDynamicBezierEx::Reflect);
    RegisterType<ZToolPickerEx>("ZToolPickerEx", &ZToolPickerEx::Reflect);
    RegisterType<ZToolEditClothEx>("ZToolEditClothEx", &ZToolEditClothEx::Reflect);
    RegisterType<ZToolPolygonCutterEx>("ZToolPolygonCutterEx", &ZToolPolygonCutterEx::Reflect);
    return true;
}();
} // namespace

void RegisterEditorTools(ZToolManager* manager)
{
    if (!manager)
        return;
    // The table holds factories instead of instances, so a name that is skipped below allocates
    // nothing. The manager's names are not the class names: "Selection" makes a ZToolUniversalEx
    // and "NodePicker" a ZToolPickerEx.
    const std::pair<const char*, std::function<ZToolEx*()>> tools[] = {
        { "Selection", [] { return new ZToolUniversalEx(); } },
        { "Translation", [] { return new ZToolTranslateEx(); } },
        { "Rotation", [] { return new ZToolRotateEx(); } },
        { "Scale", [] { return new ZToolScaleEx(); } },
        { "Anchor", [] { return new ZToolAnchorEx(); } },
        { "Polygon", [] { return new ZToolPolygonEx(); } },
        { "Quad", [] { return new ZToolQuadEx(); } },
        { "Ellipse", [] { return new ZToolEllipseEx(); } },
        { "EditBezierMesh", [] { return new ZToolEditBezierMeshEx(); } },
        { "EditDynamicBezierMesh", [] { return new ZToolEditDynamicBezierEx(); } },
        { "EditCloth", [] { return new ZToolEditClothEx(); } },
        { "BezierCurve", [] { return new ZToolBezierCurveEx(); } },
        { "PolygonCutter", [] { return new ZToolPolygonCutterEx(); } },
        { "NodePicker", [] { return new ZToolPickerEx(); } },
    };
    for (const auto& [name, make] : tools)
    {
        // A tool already held under the name stays in place. With "Scale" taken beforehand, the
        // other 13 are added.
        if (!manager->GetTool(name))
            manager->AddTool(name, make());
    }
}
