// Script class "ZMoveTo": ZMoveTo.Create(duration, position) makes a move to a position (vec3),
// typed as a finite action.
#include "animation/actions/ZMoveTo.h"
#include "math/vec3.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterMoveToLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZMoveTo>(state, "ZMoveTo",
        [](ZLuaVariadic args) -> ZFiniteAction* {
            const vec3* position = ZActionLua::Value<vec3>(args, 1);
            return position ? new ZMoveTo(ZActionLua::Duration(args, 0), *position) : nullptr;
        });
}

const bool sOperations = ZActionLua::FillOperations<ZMoveTo>();
const bool sBound = ZLuaBindType<ZMoveTo>(&RegisterMoveToLua);
} // namespace
