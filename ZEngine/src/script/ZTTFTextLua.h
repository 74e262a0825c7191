// Script binding of the true-type text node class "ZTTFText" and the enumeration "ZTextAligment".
#pragma once

#include "script/ZLuaState.h"

void RegisterTTFTextLua(ZLuaState* state);
