// The script class "ZConfig" (a JSON configuration: "new", "GetAny", "IsLoaded") and the container
// of a configuration pack, the configurations of several files under their names.
#pragma once

#include "script/ZLuaStack.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ZConfig;
class ZLuaState;

// Configurations under names, as scripts see them (pack["a"], #pack, pairs). The pack owns each
// configuration it loaded, once however many entries show it, and frees them when it is cleared or
// goes; a configuration a script stores in it is only referred to, never freed by the pack.
class ZConfigPack : public std::map<std::string, ZConfig*>
{
public:
    ZConfigPack();
    ZConfigPack(ZConfigPack&&) noexcept;
    ZConfigPack& operator=(ZConfigPack&&) noexcept;
    ~ZConfigPack();

    // Shows `config` under `name` and keeps it; false, dropping it, when the name is taken.
    bool Adopt(const std::string& name, std::unique_ptr<ZConfig> config);
    // Drops every entry and frees the configurations the pack owns.
    void Clear();

private:
    std::vector<std::unique_ptr<ZConfig>> mOwned;
};

// Scripts see a pack as the map it is.
template <>
struct ZLuaIsContainer<ZConfigPack> : std::true_type
{
};
template <>
struct ZLuaStack<ZConfigPack> : ZLuaContainerStack<ZConfigPack>
{
};
template <>
struct ZLuaDetail::ContainerTraits<ZConfigPack>
{
    using Class = MapClass<ZConfigPack>;
    static const char* Prefix() { return "map<string, "; }
};

void RegisterConfigLua(ZLuaState* state);
