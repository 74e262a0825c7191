/*
 * Opens and closes a Lua state and stamps it with a generation number, so the holder of an old
 * pointer can tell its state from a later one allocated at the same address.
 */
#include "script/ZLuaState.h"

#include <lua5.3/lua.hpp>

#include <unordered_map>

namespace
{
// Generation of each open state, keyed by its main thread; a closed state leaves the map.
std::unordered_map<lua_State*, uint32_t>& OpenStates()
{
    static std::unordered_map<lua_State*, uint32_t> states;
    return states;
}
uint32_t gNextGeneration = 1;

lua_State* MainThread(lua_State* state)
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(state, -1);
    lua_pop(state, 1);
    return main;
}
} // namespace

ZLuaState::ZLuaState(PanicFunction panic)
{
    mState = luaL_newstate();
    if (panic)
        lua_atpanic(mState, panic);
    OpenStates()[mState] = gNextGeneration++;
}

ZLuaState::~ZLuaState()
{
    // Erased before closing, so finalizers run by lua_close already see the state as closed.
    OpenStates().erase(mState);
    lua_close(mState);
}

bool ZLuaState::IsAlive(lua_State* state, uint32_t generation)
{
    // The pointer is only compared, so it may refer to freed memory.
    if (!state)
        return false;
    auto it = OpenStates().find(state);
    return it != OpenStates().end() && it->second == generation;
}

uint32_t ZLuaState::GetGeneration(lua_State* state)
{
    if (!state)
        return 0;
    auto it = OpenStates().find(state);
    if (it == OpenStates().end())
    {
        // A coroutine has its own lua_State, which is not a key of the map.
        it = OpenStates().find(MainThread(state));
        if (it == OpenStates().end())
            return 0;
    }
    return it->second;
}
