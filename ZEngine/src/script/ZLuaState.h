// The engine's Lua state: owns one lua_State (Lua 5.3 compiled as C++), knows whether it is still open.
// Registry references check the state's generation before releasing, so a reference that outlives
// the state does nothing instead of touching freed memory.
#pragma once

#include <cstdint>

struct lua_State;

class ZLuaState
{
public:
    using PanicFunction = int (*)(lua_State*);

    explicit ZLuaState(PanicFunction panic = nullptr);
    ~ZLuaState();
    ZLuaState(const ZLuaState&) = delete;
    ZLuaState& operator=(const ZLuaState&) = delete;

    lua_State* GetLuaState() const { return mState; }
    operator lua_State*() const { return mState; }

    // True while the lua_State behind `state` is open (any thread of it).
    static bool IsAlive(lua_State* state, uint32_t generation);
    static uint32_t GetGeneration(lua_State* state);

private:
    lua_State* mState = nullptr;
};
