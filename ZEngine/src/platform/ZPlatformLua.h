// The script side of the platform object: the class "ZPlatform" with its members, the global
// "gPlatform" and the enumeration "ZPlatformType". The script host calls this while it registers the API.
#pragma once

struct lua_State;

void RegisterPlatformLua(lua_State* L);
