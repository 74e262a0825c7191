// Script class "ZMoveBy": ZMoveBy.Create(duration, offset) makes a move by an offset (vec3),
// typed as a finite action.
#include "animation/actions/ZMoveBy.h"
#include "math/vec3.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterMoveByLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZMoveBy>(state, "ZMoveBy",
        [](ZLuaVariadic args) -> ZFiniteAction* {
            const vec3* offset = ZActionLua::Value<vec3>(args, 1);
            return offset ? new ZMoveBy(ZActionLua::Duration(args, 0), *offset) : nullptr;
        });
}

const bool sOperations = ZActionLua::FillOperations<ZMoveBy>();
const bool sBound = ZLuaBindType<ZMoveBy>(&RegisterMoveByLua);
} // namespace
