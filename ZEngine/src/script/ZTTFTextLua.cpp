/*
 * Binds the text node for scripts together with the alignment names they pass to it, building on
 * the ZNode2D class for everything that is not about text.
 */
#include "script/ZTTFTextLua.h"

#include "scene/ZTTFText.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sTTFTextOperations = [] {
    ZLuaFillObjectOperations<ZTTFText>(GetMetaData<ZTTFText>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZTTFText>(&RegisterTTFTextLua);
} // namespace

void RegisterTTFTextLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // These numbers are written out by hand, so they must match the ones SetAligment and
    // GetAligment use: "Center" reaches scripts as 2.
    ZLuaSetEnum(L, "ZTextAligment", { { "Left", 0 }, { "Right", 1 }, { "Center", 2 } });
    using T = ZTTFText;
    // The lambda getters return by value, so a script receives its own copy even where the C++
    // getter returns a reference.
    ZLuaClass<T>(L, "ZTTFText")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetString", &T::GetString)
        .Method("SetString", &T::SetString)
        .Method("GetFontName", [](T& text) { return text.GetFontName(); })
        .Method("SetFontName", &T::SetFontName)
        .Method("GetFontSize", &T::GetFontSize)
        .Method("SetFontSize", &T::SetFontSize)
        .Method("GetLocalizationId", [](T& text) { return text.GetLocalizationId(); })
        .Method("SetLocalizationId", &T::SetLocalizationId)
        .Method("GetAligment", &T::GetAligment)
        .Method("SetAligment", &T::SetAligment);
}
