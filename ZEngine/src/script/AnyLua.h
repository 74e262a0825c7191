// The script class "Any": scripts read and write members of any reflected value by name, convert
// values to named types, call reflected methods and create objects of registered types.
#pragma once

struct lua_State;

void RegisterAnyLua(lua_State* L);
