// Script class "ZEaseAction": ZEaseAction.Create(easeType, action) runs a finite action through an
// easing curve (a ZEaseType value), typed as a finite action; nil without a finite action.
#include "animation/actions/ZEaseAction.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterEaseActionLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZEaseAction>(state, "ZEaseAction", [](ZLuaVariadic args) -> ZFiniteAction* {
        ZFiniteAction* inner = ZActionLua::Finite(args, 1);
        if (!inner || !args.Is<int>(0))
            return nullptr;
        return new ZEaseAction(static_cast<ZEaseType>(args.Get<int>(0)), inner);
    });
}

const bool sOperations = ZActionLua::FillOperations<ZEaseAction>();
const bool sBound = ZLuaBindType<ZEaseAction>(&RegisterEaseActionLua);
} // namespace
