// The script side of sprites: the class "ZSprite2D" (a ZNode2D for scripts) with "new" and its
// texture members, named as ZSprite2D's "RegisterTypeLua".
#pragma once

class ZLuaState;

void RegisterSprite2DLua(ZLuaState* state);
