// Script class "ZBezierTo": ZBezierTo.Create(duration, config) makes a Bezier move to absolute points,
// typed as a finite action.
#include "animation/actions/ZBezierTo.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterBezierToLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZBezierTo>(state->GetLuaState(), "ZBezierTo")
        .Bases<ZBezierBy, ZFiniteAction, ZAction, ZObject>()
        .Constructors<ZLuaCtor<>>()
        .Static("Create", ZActionLua::OwnedCreate([](ZLuaVariadic args) -> ZFiniteAction* {
            const ZBezierActionConfig* config = ZActionLua::Value<ZBezierActionConfig>(args, 1);
            return config ? new ZBezierTo(ZActionLua::Duration(args, 0), *config) : nullptr;
        }));
}

const bool sOperations = ZActionLua::FillOperations<ZBezierTo>();
const bool sBound = ZLuaBindType<ZBezierTo>(&RegisterBezierToLua);
} // namespace
