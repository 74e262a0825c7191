// Script binding of the node class "ZNode2D", and the type operations that carry nodes between scripts
// and reflected calls.
#pragma once

#include "script/ZLuaState.h"

void RegisterNode2DLua(ZLuaState* state);
