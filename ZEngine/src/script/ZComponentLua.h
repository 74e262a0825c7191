// Script binding of the component class "ZComponent".
#pragma once

#include "script/ZLuaState.h"

void RegisterComponentLua(ZLuaState* state);
