// Script bindings of the math value types "vec2", "vec3", "ZColor" and "ZRectF": usertypes with value
// semantics (a script always holds its own copy), and the type operations that carry these values
// between boxed values and scripts. The vectors and the colour name their bindings as their own
// "RegisterTypeLua"; vec2's also binds the rectangle, which has none of its own.
#pragma once

#include "script/ZLuaState.h"

void RegisterVec2Lua(ZLuaState* state);
void RegisterVec3Lua(ZLuaState* state);
void RegisterColorLua(ZLuaState* state);
void RegisterRectFLua(ZLuaState* state);
