/*
 * Keeps named configurations for scripts and binds the class used to read them. The map holds bare
 * pointers while mOwned holds the objects, so Adopt and Clear have to keep the two in step.
 */
#include "script/ZConfigLua.h"

#include "core/ZConfig.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaContainer.h"
#include "script/ZLuaState.h"

ZConfigPack::ZConfigPack() = default;
ZConfigPack::ZConfigPack(ZConfigPack&&) noexcept = default;
ZConfigPack& ZConfigPack::operator=(ZConfigPack&&) noexcept = default;
ZConfigPack::~ZConfigPack() = default;

bool ZConfigPack::Adopt(const std::string& name, std::unique_ptr<ZConfig> config)
{
    // When the name is taken, the earlier entry stays and `config` frees the newcomer on return.
    if (!config || !emplace(name, config.get()).second)
        return false;
    mOwned.push_back(std::move(config));
    return true;
}

void ZConfigPack::Clear()
{
    // Entries go first, so none points at a freed configuration.
    clear();
    mOwned.clear();
}

void RegisterConfigLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // A pack's configurations die with ZUtils_ClearConfigPack (or the pack); a script's reference then
    // reads as destroyed.
    ZLuaTypeOf<ZConfig>()->mReportsDestruction = true;
    ZLuaClass<ZConfig>(L, "ZConfig")
        .Constructors<ZLuaCtor<>>()
        .Method("GetAny", [](const ZConfig& config, const std::string& key) { return config.GetAny(key); })
        .Method("IsLoaded", &ZConfig::IsLoaded);
    ZLuaEnsureContainerClass<ZConfigPack>(L);
}
