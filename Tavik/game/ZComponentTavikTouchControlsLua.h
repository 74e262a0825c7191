// Script binding of the creature's touch controls: "ZComponentTavikTouchControls", its two controls
// "ZTavikLeftInputControl" and "ZTavikRightInputControl", and the enum "ZTavikInputControlMode".
// The classes have no reflected binding of their own: the game's script registration calls this.
#pragma once

#include "script/ZLuaState.h"

void RegisterTavikTouchControlsLua(ZLuaState* state);
