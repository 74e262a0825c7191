// Script classes of the drawable nodes that bind members of their own: "ZSpriteFillable",
// "ZAnimatedSprite2D" and "ZBezierMesh". Each is listed as its class's "RegisterTypeLua", which the
// script host runs with the other reflected registrations; emitters and sprite meshes reach scripts as
// nodes through their type operations.
#pragma once

#include "script/ZLuaState.h"

void RegisterSpriteFillableLua(ZLuaState* state);
void RegisterAnimatedSprite2DLua(ZLuaState* state);
void RegisterBezierMeshLua(ZLuaState* state);
