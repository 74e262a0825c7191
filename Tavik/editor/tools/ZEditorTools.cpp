#include "editor/tools/ZEditorTools.h"

#include "core/RegisterType.h"
#include "editor/tools/ZToolManager.h"
#include "editor/tools/ZToolShapes.h"
#include "editor/tools/ZToolTransformEx.h"
#include "editor/tools/ZToolUniversalEx.h"

#include <functional>
#include <utility>

namespace
{
const bool sToolsRegistered = [] {
    RegisterType<ZToolUniversalEx>("ZToolUniversalEx", &ZToolUniversalEx::Reflect);
    RegisterType<ZToolTranslateEx>("ZToolTranslateEx", &ZToolTranslateEx::Reflect);
    RegisterType<ZToolRotateEx>("ZToolRotateEx", &ZToolRotateEx::Reflect);
    RegisterType<ZToolScaleEx>("ZToolScaleEx", &ZToolScaleEx::Reflect);
    RegisterType<ZToolPolygonEx>("ZToolPolygonEx", &ZToolPolygonEx::Reflect);
    RegisterType<ZToolEllipseEx>("ZToolEllipseEx", &ZToolEllipseEx::Reflect);
    RegisterType<ZToolQuadEx>("ZToolQuadEx", &ZToolQuadEx::Reflect);
    return true;
}();
} // namespace

void RegisterEditorTools(ZToolManager* manager)
{
    if (!manager)
        return;
    const std::pair<const char*, std::function<ZToolEx*()>> tools[] = {
        { "Selection", [] { return new ZToolUniversalEx(); } },
        { "Translation", [] { return new ZToolTranslateEx(); } },
        { "Rotation", [] { return new ZToolRotateEx(); } },
        { "Scale", [] { return new ZToolScaleEx(); } },
        { "Anchor", [] { return new ZToolEx(); } },
        { "Polygon", [] { return new ZToolPolygonEx(); } },
        { "Quad", [] { return new ZToolQuadEx(); } },
        { "Ellipse", [] { return new ZToolEllipseEx(); } },
        { "EditBezierMesh", [] { return new ZToolEx(); } },
        { "EditDynamicBezierMesh", [] { return new ZToolEx(); } },
        { "EditCloth", [] { return new ZToolEx(); } },
        { "BezierCurve", [] { return new ZToolEx(); } },
        { "PolygonCutter", [] { return new ZToolEx(); } },
        { "NodePicker", [] { return new ZToolEx(); } },
    };
    for (const auto& [name, make] : tools)
    {
        if (!manager->GetTool(name))
            manager->AddTool(name, make());
    }
}
