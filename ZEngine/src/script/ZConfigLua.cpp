#include "script/ZConfigLua.h"

#include "core/ZConfig.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaContainer.h"
#include "script/ZLuaState.h"

void RegisterConfigLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // A pack's configurations die with ZUtils_ClearConfigPack; a script's reference then reads as destroyed.
    ZLuaTypeOf<ZConfig>()->mReportsDestruction = true;
    ZLuaClass<ZConfig>(L, "ZConfig")
        .Constructors<ZLuaCtor<>>()
        .Method("GetAny", [](const ZConfig& config, const std::string& key) { return config.GetAny(key); })
        .Method("IsLoaded", &ZConfig::IsLoaded);
    ZLuaEnsureContainerClass<ZConfigPack>(L);
}
