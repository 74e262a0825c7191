// The script class "ZLocalization": the one language table of the game, reached through its static
// "Instance" (scripts cannot make another).
#pragma once

#include "script/ZLuaState.h"

void RegisterLocalizationLua(ZLuaState* state);
