// The script class "ZObject": the reference count and the object's own type record.
#pragma once

struct lua_State;

void RegisterObjectLua(lua_State* L);
