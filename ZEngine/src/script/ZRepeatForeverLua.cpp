// Script class "ZRepeatForever": ZRepeatForever.Create(action) runs a finite action until it is
// stopped, typed as a plain action (it has no duration); nil without a finite action.
#include "animation/actions/ZRepeatForever.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterRepeatForeverLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZRepeatForever>(state, "ZRepeatForever", [](ZLuaVariadic args) -> ZAction* {
        ZFiniteAction* inner = ZActionLua::Finite(args, 0);
        return inner ? new ZRepeatForever(inner) : nullptr;
    });
}

const bool sOperations = ZActionLua::FillOperations<ZRepeatForever>();
const bool sBound = ZLuaBindType<ZRepeatForever>(&RegisterRepeatForeverLua);
} // namespace
