// Script class "ZDelayTime": ZDelayTime.Create(duration) waits, typed as a finite action.
#include "animation/actions/ZDelayTime.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterDelayTimeLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZDelayTime>(state, "ZDelayTime", [](ZLuaVariadic args) -> ZFiniteAction* {
        return new ZDelayTime(ZActionLua::Duration(args, 0));
    });
}

const bool sOperations = ZActionLua::FillOperations<ZDelayTime>();
const bool sBound = ZLuaBindType<ZDelayTime>(&RegisterDelayTimeLua);
} // namespace
