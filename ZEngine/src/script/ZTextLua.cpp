/*
 * Gives scripts a creatable text node with its text, font, size and kerning, and takes the
 * remaining node operations from the ZNode2D base.
 */
#include "script/ZTextLua.h"

#include "scene/ZText.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sTextOperations = [] {
    ZLuaFillObjectOperations<ZText>(GetMetaData<ZText>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZText>(&RegisterTextLua);
} // namespace

void RegisterTextLua(ZLuaState* state)
{
    if (!state)
        return;
    // GetText goes through a lambda that returns by value, so the script's string stays unchanged
    // when SetText is called later.
    ZLuaClass<ZText>(state->GetLuaState(), "ZText")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("SetText", &ZText::SetText)
        .Method("GetText", [](ZText& text) { return text.GetText(); })
        .Method("SetFont", &ZText::SetFont)
        .Method("SetFontSize", &ZText::SetFontSize)
        .Method("GetFontSize", &ZText::GetFontSize)
        .Method("SetKerning", &ZText::SetKerning)
        .Method("GetKerning", &ZText::GetKerning);
}
