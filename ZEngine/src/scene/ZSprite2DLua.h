// The script side of sprites: the class "ZSprite2D" (a ZNode2D for scripts) with "new" and its
// texture members. The script host calls this while it registers the API.
#pragma once

struct lua_State;

void RegisterSprite2DLua(lua_State* L);
