#include "editor/tools/ZEditorTools.h"

#include "core/RegisterType.h"
#include "editor/tools/ZToolManager.h"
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
        { "Polygon", [] { return new ZToolEx(); } },
        { "Quad", [] { return new ZToolEx(); } },
        { "Ellipse", [] { return new ZToolEx(); } },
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
