// Script class "ZRepeat": ZRepeat.Create(times, action) runs a finite action a number of times (taken
// to the nearest integer), typed as a finite action; nil without a finite action, and for a count below
// 0, which would otherwise wrap to a practically endless count.
#include "animation/actions/ZRepeat.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterRepeatLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZRepeat>(state, "ZRepeat", [](ZLuaVariadic args) -> ZFiniteAction* {
        ZFiniteAction* inner = ZActionLua::Finite(args, 1);
        if (!inner || args.mCount < 1 || lua_type(args.mState, args.mFirst) != LUA_TNUMBER)
            return nullptr;
        const lua_Integer times = ZLuaDetail::ToInteger(args.mState, args.mFirst);
        if (times < 0)
            return nullptr;
        return new ZRepeat(static_cast<uint64_t>(times), inner);
    });
}

const bool sOperations = ZActionLua::FillOperations<ZRepeat>();
const bool sBound = ZLuaBindType<ZRepeat>(&RegisterRepeatLua);
} // namespace
