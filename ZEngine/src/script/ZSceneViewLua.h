// Script binding of the scene view "ZSceneView": its design resolution scale.
#pragma once

#include "script/ZLuaState.h"

void RegisterSceneViewLua(ZLuaState* state);
