#include "script/ZActionLua.h"

#include "animation/actions/ZFiniteAction.h"
#include "scene/ZNode2D.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZAction>(GetMetaData<ZAction>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZFiniteAction>(GetMetaData<ZFiniteAction>()->GetTypeOperations());
    return true;
}();
const bool sActionBound = ZLuaBindType<ZAction>(&RegisterActionLua);
const bool sFiniteActionBound = ZLuaBindType<ZFiniteAction>(&RegisterFiniteActionLua);
} // namespace

void RegisterActionLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZAction>(state->GetLuaState(), "ZAction")
        .Bases<ZObject>()
        .Method("GetTag", &ZAction::GetTag)
        .Method("SetTag", &ZAction::SetTag)
        .Method("GetTarget", &ZAction::GetTarget)
        .Method("GetInitialTarget", &ZAction::GetInitialTarget);
}

void RegisterFiniteActionLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZFiniteAction>(state->GetLuaState(), "ZFiniteAction")
        .Bases<ZAction, ZObject>()
        .Method("GetDuration", [](const ZFiniteAction& action) { return action.GetDuration(); });
}
