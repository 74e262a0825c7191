#include "script/ZLua.h"

#include <lua5.3/lua.hpp>

ZLua& ZLua::Instance()
{
    static std::unique_ptr<ZLua> instance(new ZLua());
    return *instance;
}

ZLua::ZLua()
{
    mState = std::make_unique<ZLuaState>();
    luaL_openlibs(mState->GetLuaState());
}

ZLua::~ZLua() = default;

void ZLua::DestroyState()
{
    mState.reset();
}
