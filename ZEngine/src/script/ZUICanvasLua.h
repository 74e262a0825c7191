// Script binding of the UI canvas class "ZUICanvas", a node class scripts can create.
#pragma once

#include "script/ZLuaState.h"

void RegisterUICanvasLua(ZLuaState* state);
