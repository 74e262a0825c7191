// Script bindings of the math value types "vec2", "vec3", "ZColor" and "ZRectF": usertypes with value
// semantics (a script always holds its own copy), and the type operations that carry these values
// between boxed values and scripts.
#pragma once

#include "script/ZLuaState.h"

void RegisterMathTypesLua(ZLuaState* state);
