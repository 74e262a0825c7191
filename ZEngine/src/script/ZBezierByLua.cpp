// Script classes "ZBezierActionConfig" (a plain value: "new" gives all three points at (0, 0, 0)) and
// "ZBezierBy": ZBezierBy.Create(duration, config) makes a Bezier move relative to the node's start,
// typed as a finite action.
#include "animation/actions/ZBezierBy.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

namespace
{
void RegisterBezierByLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    ZLuaClass<ZBezierActionConfig>(L, "ZBezierActionConfig")
        .Constructors<ZLuaCtor<>>()
        .Field("Control1Position", &ZBezierActionConfig::Control1Position)
        .Field("Control2Position", &ZBezierActionConfig::Control2Position)
        .Field("EndPosition", &ZBezierActionConfig::EndPosition);
    ZLuaClass<ZBezierBy>(L, "ZBezierBy")
        .Bases<ZFiniteAction, ZAction, ZObject>()
        .Constructors<ZLuaCtor<>>()
        .Static("Create", ZActionLua::OwnedCreate([](ZLuaVariadic args) -> ZFiniteAction* {
            const ZBezierActionConfig* config = ZActionLua::Value<ZBezierActionConfig>(args, 1);
            return config ? new ZBezierBy(ZActionLua::Duration(args, 0), *config) : nullptr;
        }));
}

const bool sOperations = ZActionLua::FillOperations<ZBezierBy>();
const bool sBound = ZLuaBindType<ZBezierBy>(&RegisterBezierByLua);
} // namespace
