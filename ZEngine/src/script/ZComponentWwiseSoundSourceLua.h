// Script binding of the sound-source component class "ZComponentWwiseSoundSource".
#pragma once

#include "script/ZLuaState.h"

void RegisterComponentWwiseSoundSourceLua(ZLuaState* state);
