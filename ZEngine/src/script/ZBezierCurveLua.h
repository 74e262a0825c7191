// Script binding of the Bezier curve node class "ZBezierCurve", and the type operations of the curve,
// its points, the indexed polygon and the polygon and line render components.
#pragma once

#include "script/ZLuaState.h"

void RegisterBezierCurveLua(ZLuaState* state);
