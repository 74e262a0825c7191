// Script class "ZRotateBy": ZRotateBy.Create(duration, angle) makes a turn by an angle in degrees,
// typed as a finite action.
#include "animation/actions/ZRotateBy.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterRotateByLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZRotateBy>(state, "ZRotateBy",
        [](ZLuaVariadic args) -> ZFiniteAction* {
            return new ZRotateBy(ZActionLua::Duration(args, 0), ZActionLua::Duration(args, 1));
        });
}

const bool sOperations = ZActionLua::FillOperations<ZRotateBy>();
const bool sBound = ZLuaBindType<ZRotateBy>(&RegisterRotateByLua);
} // namespace
