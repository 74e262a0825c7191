// Script bindings of the action base classes "ZAction" (tag and targets) and "ZFiniteAction"
// (duration), which scripts hold every action as; neither can be made by itself.
#pragma once

#include "script/ZLuaState.h"

void RegisterActionLua(ZLuaState* state);
void RegisterFiniteActionLua(ZLuaState* state);
