/*
 * Static initialisers fill the type operations of both action bases, then hand their register
 * functions to ZLuaBindType. Each register function adds one class to the state it is given and
 * does nothing for a null state. Finite is the checked way from a script argument to a finite
 * action pointer.
 */
#include "script/ZActionLua.h"

#include "animation/actions/ZFiniteAction.h"
#include "scene/ZNode2D.h"
#include "script/ZLuaBindType.h"

namespace
{
const bool sOperations = ZActionLua::FillOperations<ZAction>() && ZActionLua::FillOperations<ZFiniteAction>();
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

ZFiniteAction* ZActionLua::Finite(const ZLuaVariadic& args, int index)
{
    if (index >= args.mCount)
        return nullptr;
    // The index counts from 0 within the arguments: with mFirst at 2, index 1 reads stack position
    // 3.
    const int at = args.mFirst + index;
    ZLuaObjectBlock* block = ZLuaGetBlock(args.mState, at);
    // The order matters: the destroyed test needs a block, and GetInstance runs only once the type
    // is known to match.
    if (!block || ZLuaIsDestroyed(block) || !ZLuaDetail::IsInstance(args.mState, at, ZLuaTypeOf<ZFiniteAction>()))
        return nullptr;
    return ZLuaDetail::GetInstance<ZFiniteAction>(args.mState, at);
}
