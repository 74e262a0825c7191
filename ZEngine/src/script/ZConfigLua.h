// The script class "ZConfig" (a JSON configuration: "new", "GetAny", "IsLoaded") and the container
// of a configuration pack, the configurations of several files under their names.
#pragma once

#include <map>
#include <string>

class ZConfig;
class ZLuaState;

// The configurations belong to the pack's holder, who deletes them (ZUtils_ClearConfigPack).
using ZConfigPack = std::map<std::string, ZConfig*>;

void RegisterConfigLua(ZLuaState* state);
