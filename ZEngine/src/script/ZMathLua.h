// The script-only utility classes "ZMath" (angle and length conversions in single precision, with
// pi taken as 3.1415925) and "ZPreciseTimer" (a stopwatch on the monotonic clock, whole microseconds,
// never negative).
#pragma once

#include "script/ZLuaState.h"

void RegisterMathUtilitiesLua(ZLuaState* state);
