// Script binding of the bitmap text node class "ZText".
#pragma once

#include "script/ZLuaState.h"

void RegisterTextLua(ZLuaState* state);
