// Script class "ZRotateTo": ZRotateTo.Create(duration, angle) makes a turn to an angle in degrees,
// typed as a finite action.
#include "animation/actions/ZRotateTo.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterRotateToLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZRotateTo>(state, "ZRotateTo",
        [](ZLuaVariadic args) -> ZFiniteAction* {
            return new ZRotateTo(ZActionLua::Duration(args, 0), ZActionLua::Duration(args, 1));
        });
}

const bool sOperations = ZActionLua::FillOperations<ZRotateTo>();
const bool sBound = ZLuaBindType<ZRotateTo>(&RegisterRotateToLua);
} // namespace
