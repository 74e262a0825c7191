// Script binding of the audio manager class "ZAudioManager".
#pragma once

#include "script/ZLuaState.h"

void RegisterAudioManagerLua(ZLuaState* state);
