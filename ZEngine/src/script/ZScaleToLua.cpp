// Script class "ZScaleTo": ZScaleTo.Create(duration, scale) makes a scale to a scale (vec2),
// typed as a finite action.
#include "animation/actions/ZScaleTo.h"
#include "math/vec2.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterScaleToLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZScaleTo>(state, "ZScaleTo",
        [](ZLuaVariadic args) -> ZFiniteAction* {
            const vec2* scale = ZActionLua::Value<vec2>(args, 1);
            return scale ? new ZScaleTo(ZActionLua::Duration(args, 0), *scale) : nullptr;
        });
}

const bool sOperations = ZActionLua::FillOperations<ZScaleTo>();
const bool sBound = ZLuaBindType<ZScaleTo>(&RegisterScaleToLua);
} // namespace
