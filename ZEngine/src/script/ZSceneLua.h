// Script binding of the scene class "ZScene".
#pragma once

#include "script/ZLuaState.h"

void RegisterSceneLua(ZLuaState* state);
