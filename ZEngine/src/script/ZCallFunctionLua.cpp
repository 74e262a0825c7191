// Script class "ZCallFunction": ZCallFunction.Create(function) calls the function once, typed as a
// finite action; without a function it only ends. The function runs in a protected call: an error in it
// is logged ("LUA: " and the message) and the action, its container and the manager carry on as after a
// normal call.
#include "animation/actions/ZCallFunction.h"
#include "core/ZLog.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterCallFunctionLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZCallFunction>(state, "ZCallFunction", [](ZLuaVariadic args) -> ZFiniteAction* {
        std::function<void()> call;
        if (args.mCount > 0 && lua_isfunction(args.mState, args.mFirst))
        {
            ZLuaProtectedFunction function(args.mState, args.mFirst);
            call = [function] {
                const ZLuaCallResult result = function.Call();
                if (!result.mOk)
                    LogError("LUA: " + result.mError);
            };
        }
        return new ZCallFunction(std::move(call));
    });
}

const bool sOperations = ZActionLua::FillOperations<ZCallFunction>();
const bool sBound = ZLuaBindType<ZCallFunction>(&RegisterCallFunctionLua);
} // namespace
