// Script class "ZFloatAction": ZFloatAction.Create(duration, function) calls the function with the
// progress at every update, typed as a finite action; without a function it only waits. Errors in the
// function are logged ("LUA: " and the message) and the action goes on.
#include "animation/actions/ZFloatAction.h"
#include "core/ZLog.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterFloatActionLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZFloatAction>(state, "ZFloatAction", [](ZLuaVariadic args) -> ZFiniteAction* {
        std::function<void(float)> call;
        if (args.mCount > 1 && lua_isfunction(args.mState, args.mFirst + 1))
        {
            ZLuaProtectedFunction function(args.mState, args.mFirst + 1);
            call = [function](float t) {
                const ZLuaCallResult result = function.Call(t);
                if (!result.mOk)
                    LogError("LUA: " + result.mError);
            };
        }
        return new ZFloatAction(ZActionLua::Duration(args, 0), std::move(call));
    });
}

const bool sOperations = ZActionLua::FillOperations<ZFloatAction>();
const bool sBound = ZLuaBindType<ZFloatAction>(&RegisterFloatActionLua);
} // namespace
