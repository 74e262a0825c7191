// Script class "ZFadeTo": ZFadeTo.Create(duration, opacity) makes a fade to an opacity,
// typed as a finite action.
#include "animation/actions/ZFadeTo.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterFadeToLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZFadeTo>(state, "ZFadeTo",
        [](ZLuaVariadic args) -> ZFiniteAction* {
            return new ZFadeTo(ZActionLua::Duration(args, 0), ZActionLua::Duration(args, 1));
        });
}

const bool sOperations = ZActionLua::FillOperations<ZFadeTo>();
const bool sBound = ZLuaBindType<ZFadeTo>(&RegisterFadeToLua);
} // namespace
