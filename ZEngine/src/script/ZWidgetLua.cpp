#include "script/ZWidgetLua.h"

#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"
#include "script/ZTableLua.h"
#include "widgets/ZWidget.h"

namespace
{
const bool sWidgetForScripts = [] {
    ZLuaFillObjectOperations<ZWidget>(GetMetaData<ZWidget>()->GetTypeOperations());
    // The widget's reflection lives with the widgets; its script type is added from here.
    GetMetaData<ZWidget>()->AddStaticMethod("RegisterTypeLua", &RegisterWidgetLua);
    return true;
}();
} // namespace

void RegisterWidgetLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    using W = ZWidget;
    // Virtual setters are bound through the widget, so a widget's own layout answers apply.
    ZLuaClass<W>(L, "ZWidget")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("SetUniqueName", [](W& widget, const std::string& name) { widget.SetUniqueName(name); })
        .Method("SetAnchor", [](W& widget, const vec2& anchor) { widget.SetAnchor(anchor); })
        .Method("SetIsAnchorPercent", [](W& widget, bool percent) { widget.SetIsAnchorPercent(percent); })
        .Method("SetIsSizePercent", [](W& widget, bool percent) { widget.SetIsSizePercent(percent); })
        .Method("SetIsPositionPercent", [](W& widget, bool percent) { widget.SetIsPositionPercent(percent); })
        .Method("SetPosition", [](W& widget, const vec3& position) { widget.SetPosition(position); })
        .Method("SetSize", [](W& widget, const vec2& size) { widget.SetSize(size); })
        .Method("SetDockType", &W::SetDockType)
        .Method("SetColor", [](W& widget, const ZColor& color) { widget.SetColor(color); })
        .Method("SetBorderColor", [](W& widget, const ZColor& color) { widget.SetBorderColor(color); });
    ZLuaSetEnum(L, "ZDockType", { { "None", 0 }, { "Fill", 1 } });
    RegisterTableLua(state);
}
