// Script binding of the clipping node class "ZClippingNode", a layout node with no members of its own.
#pragma once

#include "script/ZLuaState.h"

void RegisterClippingNodeLua(ZLuaState* state);
