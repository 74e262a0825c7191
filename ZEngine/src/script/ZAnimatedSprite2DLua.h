// Script binding of the animated sprite, "ZAnimatedSprite2D": "new", the frame strip and playback.
#pragma once

#include "script/ZLuaState.h"

void RegisterAnimatedSprite2DLua(ZLuaState* state);
