// Script binding of the rigid-body component "ZComponentRigidBody": its body and body settings.
#pragma once

#include "script/ZLuaState.h"

void RegisterComponentRigidBodyLua(ZLuaState* state);
