// Script class "ZTintTo": ZTintTo.Create(duration, color) makes a tint to a colour (ZColor),
// typed as a finite action.
#include "animation/actions/ZTintTo.h"
#include "math/ZColor.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterTintToLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZTintTo>(state, "ZTintTo",
        [](ZLuaVariadic args) -> ZFiniteAction* {
            const ZColor* color = ZActionLua::Value<ZColor>(args, 1);
            return color ? new ZTintTo(ZActionLua::Duration(args, 0), *color) : nullptr;
        });
}

const bool sOperations = ZActionLua::FillOperations<ZTintTo>();
const bool sBound = ZLuaBindType<ZTintTo>(&RegisterTintToLua);
} // namespace
