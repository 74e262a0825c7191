/*
 * Makes sprites creatable from scripts and lets them set and read the texture by path, with node
 * operations coming from the ZNode2D base.
 */
#include "script/ZSprite2DLua.h"

#include "scene/ZSprite2D.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sBound = ZLuaBindType<ZSprite2D>(&RegisterSprite2DLua);
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZSprite2D>(GetMetaData<ZSprite2D>()->GetTypeOperations());
    return true;
}();
} // namespace

void RegisterSprite2DLua(ZLuaState* state)
{
    if (!state)
        return;
    // The lambdas fix the script signatures: both setters take just a path, and GetTexturePath
    // returns by value.
    ZLuaClass<ZSprite2D>(state->GetLuaState(), "ZSprite2D")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("SetTexture", [](ZSprite2D& sprite, const std::string& path) { sprite.SetTexture(path); })
        .Method("SetTextureSync", [](ZSprite2D& sprite, const std::string& path) { sprite.SetTextureSync(path); })
        .Method("GetTexturePath", [](ZSprite2D& sprite) { return sprite.GetTexturePath(); });
}
