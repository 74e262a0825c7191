// Script binding of the Delaunay polygon node class "ZDelaunayNode", with no members of its own.
#pragma once

#include "script/ZLuaState.h"

void RegisterDelaunayNodeLua(ZLuaState* state);
