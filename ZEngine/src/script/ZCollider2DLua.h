// Script binding of the colliders: "ZRay2D", "ZNodeRayCastInfo", "ZConvexCollisionInfo" and
// "ZCollider2D" with its queries and the scene ray cast.
#pragma once

#include "script/ZLuaState.h"

void RegisterCollider2DLua(ZLuaState* state);
