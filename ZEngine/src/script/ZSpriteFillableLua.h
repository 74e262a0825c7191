// Script binding of the fillable sprite, "ZSpriteFillable": "new" and the fill value.
#pragma once

#include "script/ZLuaState.h"

void RegisterSpriteFillableLua(ZLuaState* state);
