// The script class "ZObject": the reference count and the object's own type record.
#pragma once

#include "script/ZLuaState.h"

struct lua_State;

void RegisterObjectLua(lua_State* L);
// ZObject's "RegisterTypeLua", as the reflection lists it.
void RegisterObjectTypeLua(ZLuaState* state);
