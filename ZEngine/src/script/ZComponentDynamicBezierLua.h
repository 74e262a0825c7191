// Script binding of the dynamic Bezier component "ZComponentDynamicBezier": rebuild, kick, damp and
// the global influence.
#pragma once

#include "script/ZLuaState.h"

void RegisterComponentDynamicBezierLua(ZLuaState* state);
