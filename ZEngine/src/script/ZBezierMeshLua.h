// Script binding of the Bezier mesh, "ZBezierMesh": a class of its own without members; scripts reach
// the rows, columns, texture and points as reflected properties.
#pragma once

#include "script/ZLuaState.h"

void RegisterBezierMeshLua(ZLuaState* state);
