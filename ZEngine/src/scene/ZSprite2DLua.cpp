/*
 * Binds sprites to Lua. The lambdas select the path overloads and forward to the C++ methods, so
 * scripts follow the same loading and empty-path rules.
 */
#include "scene/ZSprite2DLua.h"

#include "scene/ZSprite2D.h"
#include "script/ZLuaClass.h"

void RegisterSprite2DLua(lua_State* L)
{
    ZLuaClass<ZSprite2D>(L, "ZSprite2D")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("SetTexture", [](ZSprite2D& sprite, const std::string& path) { sprite.SetTexture(path); })
        .Method("SetTextureSync", [](ZSprite2D& sprite, const std::string& path) { sprite.SetTextureSync(path); })
        .Method("GetTexturePath", [](ZSprite2D& sprite) { return sprite.GetTexturePath(); });
}
