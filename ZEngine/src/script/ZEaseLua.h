// Script binding of the easing curves: the read-only table "ZEaseType" and the static class "ZEase".
#pragma once

#include "script/ZLuaState.h"

void RegisterEaseLua(ZLuaState* state);
