// The one convention by which a class is bound to Lua. Its binding is a function of the host's state,
// `void Register<Class>Lua(ZLuaState*)` in script/<Class>Lua.cpp, and is named there, from a static
// initialiser, as the class's own static "RegisterTypeLua":
//
//     const bool sBound = ZLuaBindType<ZSprite2D>(&RegisterSprite2DLua);
//
// The class itself knows nothing of Lua. ZComponentScript::RegisterLuaTypes, run once when the host
// starts, calls every reflected "RegisterTypeLua"; a test may call one directly on its own state.
// The few classes without a reflected binding (the canvas, the layout node) are bound, by functions of
// the same form, from the editor scene's script registration just before that pass.
#pragma once

#include "core/RegisterType.h"
#include "script/ZLuaState.h"

using ZLuaBinding = void (*)(ZLuaState* state);

template <typename T>
bool ZLuaBindType(ZLuaBinding binding)
{
    GetMetaData<T>()->AddStaticMethod("RegisterTypeLua", binding);
    return true;
}
