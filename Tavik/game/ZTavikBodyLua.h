// The script class "ZTavikBody" (the creature's body, a body) and its member "ReduceSpeed". The editor
// scene binds both after root.lua ran, so code running while root.lua loads sees neither.
#pragma once

#include "script/ZLuaState.h"

void RegisterTavikBodyLua(ZLuaState* state);
void RegisterTavikBodyReduceSpeedLua(ZLuaState* state);
