// Script class "ZScaleBy": ZScaleBy.Create(duration, change) makes a scale change (vec2), added to the scale,
// typed as a finite action.
#include "animation/actions/ZScaleBy.h"
#include "math/vec2.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterScaleByLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZScaleBy>(state, "ZScaleBy",
        [](ZLuaVariadic args) -> ZFiniteAction* {
            const vec2* change = ZActionLua::Value<vec2>(args, 1);
            return change ? new ZScaleBy(ZActionLua::Duration(args, 0), *change) : nullptr;
        });
}

const bool sOperations = ZActionLua::FillOperations<ZScaleBy>();
const bool sBound = ZLuaBindType<ZScaleBy>(&RegisterScaleByLua);
} // namespace
