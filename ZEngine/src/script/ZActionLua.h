// Script bindings of the action base classes "ZAction" (tag and targets) and "ZFiniteAction"
// (duration), which scripts hold every action as; neither can be made by itself. Also the argument
// readers that every action's "Create" shares: a duration that cannot be read counts as 0, and a
// value of the wrong kind makes "Create" return nil.
#pragma once

#include "animation/actions/ZFiniteAction.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaState.h"
#include "script/ZLuaTypeOperations.h"

void RegisterActionLua(ZLuaState* state);
void RegisterFiniteActionLua(ZLuaState* state);

namespace ZActionLua
{
inline float Duration(const ZLuaVariadic& args, int index)
{
    return index < args.mCount && args.Is<float>(index) ? args.Get<float>(index) : 0.0f;
}

// The argument as a T, or null when it is missing or of another kind.
template <typename T>
const T* Value(const ZLuaVariadic& args, int index)
{
    if (index >= args.mCount || lua_isnil(args.mState, args.mFirst + index) || !args.Is<T>(index))
        return nullptr;
    return &args.Get<T>(index);
}

// A finite action argument, or null (nil, missing, destroyed or another kind).
ZFiniteAction* Finite(const ZLuaVariadic& args, int index);

// "Create" of an action class from a function of the arguments that makes the action (or null): the
// action is the script's own, as one made by "new", so one the script never starts is freed when the
// script lets it go.
template <typename Make>
auto OwnedCreate(Make make)
{
    return [make = std::move(make)](ZLuaVariadic args) {
        using Action = std::remove_pointer_t<decltype(make(args))>;
        return ZLuaOwned<Action>{ptr<Action>(make(args))};
    };
}

// Binds a concrete action class: its declared bases, the default "new" and its "Create" (OwnedCreate).
// The class gets its type operations here too, so actions reach scripts as references typed by their class.
template <typename T, typename Create>
void BindAction(ZLuaState* state, const char* name, Create create)
{
    if (!state)
        return;
    ZLuaClass<T>(state->GetLuaState(), name)
        .template Bases<ZAction, ZObject>()
        .template Constructors<ZLuaCtor<>>()
        .Static("Create", OwnedCreate(std::move(create)));
}

template <typename T>
bool FillOperations()
{
    ZLuaFillObjectOperations<T>(GetMetaData<T>()->GetTypeOperations());
    return true;
}
} // namespace ZActionLua
