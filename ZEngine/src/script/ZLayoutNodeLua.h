// Script binding of the layout node class "ZLayoutNode" with its per-axis switches, and the global
// "ZUtils_CreateLayoutNode" that makes one.
#pragma once

#include "script/ZLuaState.h"

void RegisterLayoutNodeLua(ZLuaState* state);
