/*
 * Binds the widget base to Lua and adds the globals scripts use to build tables and buttons.
 * Static initialisation fills the type operations and hands RegisterWidgetLua over as the binder;
 * the class, enumeration and functions are created when that runs with a state. Script callbacks
 * pass through ScriptClick, which turns a Lua function into a C++ click handler.
 */
#include "script/ZWidgetLua.h"

#include "core/StringConversions.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaReference.h"
#include "script/ZLuaTypeOperations.h"
#include "script/ZTableLua.h"
#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZWidget.h"

#include <cstdio>

namespace
{
// The initialiser runs for its side effects: the object operations are filled first, then the
// binder is handed over.
const bool sWidgetForScripts = [] {
    ZLuaFillObjectOperations<ZWidget>(GetMetaData<ZWidget>()->GetTypeOperations());
    // The widget's reflection lives with the widgets; its script type is added from here.
    return ZLuaBindType<ZWidget>(&RegisterWidgetLua);
}();

// A click handler that calls a script function with the button; an error in it is logged, since no
// script is below a click to take it.
ZButton::ClickHandler ScriptClick(const ZLuaProtectedFunction& function)
{
    // An invalid function gives an empty handler. ZButton::OnMouseEvent tests for that, so such a
    // button still takes presses but its click does nothing.
    if (!function.IsValid())
        return nullptr;
    // The function is captured by value, so the handler keeps its own copy for as long as the
    // button keeps the handler.
    return [function](ZButton* button) {
        const ZLuaCallResult result = function.Call(button);
        if (!result.mOk)
        {
            std::printf("LUA ERROR: %s", result.mError.c_str());
            // The format ends without a newline, so buffered output could hold the message back;
            // the flush writes it at once.
            std::fflush(stdout);
        }
    };
}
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
        .Method("SetPosition", ZLuaOverload(
                                   [](W& widget, const vec2& position) {
                                       // A two-part position leaves the depth alone: with z at 3,
                                       // setting (10, 20) gives (10, 20, 3).
                                       widget.SetPosition(vec3(position.x, position.y, widget.mPosition.z));
                                   },
                                   [](W& widget, const vec3& position) { widget.SetPosition(position); }))
        .Method("SetSize", [](W& widget, const vec2& size) { widget.SetSize(size); })
        .Method("SetDockType", &W::SetDockType)
        .Method("SetColor", [](W& widget, const ZColor& color) { widget.SetColor(color); })
        .Method("SetBorderColor", [](W& widget, const ZColor& color) { widget.SetBorderColor(color); });
    // Scripts hand these numbers to SetDockType, so they must stay equal to the values of the C++
    // enumeration.
    ZLuaSetEnum(L, "ZDockType", { { "Fill", 1 }, { "None", 0 } });
    // Buttons come from ZUtils_AttachButtonToWidget; scripts reach them as widgets.
    ZLuaClass<ZButton>(L, "ZButton").Bases<ZWidget>().NonConstructible();
    RegisterTableLua(state);

    ZLuaSetFunction(L, "ZUtils_AttachTableToWidget", [](ZWidget* parent, int rows, int cols) -> ZTable* {
        // Checked before anything is allocated, so no table is made that no tree would hold.
        if (!parent)
            return nullptr;
        ZTable* table = new ZTable();
        table->SetColsCount(cols);
        table->SetRowsCount(rows);
        parent->AttachChild(table);
        return table;
    });
    ZLuaSetFunction(L, "ZUtils_AttachButtonToWidget",
                    [](ZWidget* parent, const std::string& name, const std::string& text,
                       const ZLuaProtectedFunction& onClick) -> ZButton* {
                        if (!parent)
                            return nullptr;
                        // Script strings are taken as UTF-8 and widened for the caption; the name
                        // stays as it was passed.
                        ZButton* button = new ZButton(name, UTF8ToWide(text), ScriptClick(onClick));
                        parent->AttachChild(button);
                        return button;
                    });
    ZLuaSetFunction(L, "ZButton_SetText", [](ZNode2D* node, const std::string& text) {
        // The cast gives null for a null node as well as for a node of another class, so both are
        // ignored without an error.
        if (ZButton* button = dynamic_cast<ZButton*>(node))
            button->SetText(UTF8ToWide(text));
    });
}
