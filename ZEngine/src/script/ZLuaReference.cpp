/*
 * Keeps Lua values alive through slots in the registry, which every thread of a state shares. Each
 * handle owns its slot and stores the main thread with a generation number, and liveness is
 * checked against both before the slot is used or freed. Tables and protected calls build on this
 * by pushing the referenced value on the main thread's stack, working there and restoring the
 * height.
 */
#include "script/ZLuaReference.h"

#include "core/ZCallOut.h"
#include "script/ZLuaState.h"

namespace
{
// A coroutine can be collected while a reference made from it lives on; the main thread lasts
// until the state closes.
lua_State* MainThreadOf(lua_State* L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    return main;
}
} // namespace

ZLuaReference::ZLuaReference(lua_State* L, int index)
{
    if (!L)
        return;
    mState = MainThreadOf(L);
    mGeneration = ZLuaState::GetGeneration(mState);
    // luaL_ref pops what it stores, so a copy is pushed and, from a coroutine, moved to the main
    // thread. A nil takes no slot and yields LUA_REFNIL.
    lua_pushvalue(L, index);
    if (L != mState)
        lua_xmove(L, mState, 1);
    mRef = luaL_ref(mState, LUA_REGISTRYINDEX);
}

ZLuaReference ZLuaReference::PopFrom(lua_State* L)
{
    ZLuaReference ref(L, -1);
    lua_pop(L, 1);
    return ref;
}

ZLuaReference ZLuaReference::Adopt(const ZLuaRef& raw)
{
    ZLuaReference ref;
    if (!raw.mState || raw.mRef == LUA_NOREF)
        return ref;
    ref.mState = MainThreadOf(raw.mState);
    ref.mGeneration = ZLuaState::GetGeneration(ref.mState);
    ref.mRef = raw.mRef;
    return ref;
}

ZLuaRef ZLuaReference::Release()
{
    ZLuaRef raw;
    // The slot is handed over without luaL_unref, so the value stays anchored for the receiver. A
    // closed state gives a default ZLuaRef.
    if (IsStateAlive() && mRef != LUA_NOREF)
    {
        raw.mState = mState;
        raw.mRef = mRef;
    }
    mState = nullptr;
    mRef = LUA_NOREF;
    mGeneration = 0;
    return raw;
}

ZLuaReference::ZLuaReference(const ZLuaReference& other)
{
    *this = other;
}

ZLuaReference::ZLuaReference(ZLuaReference&& other) noexcept
    : mState(other.mState), mRef(other.mRef), mGeneration(other.mGeneration)
{
    other.mState = nullptr;
    other.mRef = LUA_NOREF;
}

ZLuaReference& ZLuaReference::operator=(const ZLuaReference& other)
{
    if (this == &other)
        return *this;
    // Frees the old slot first, which is why self-assignment has to return earlier: it would free
    // the very value being copied.
    Reset();
    if (other.IsStateAlive() && other.mRef != LUA_NOREF)
    {
        mState = other.mState;
        mGeneration = other.mGeneration;
        // The copy gets a slot of its own, so either handle can be reset without affecting the
        // other.
        other.Push(mState);
        mRef = luaL_ref(mState, LUA_REGISTRYINDEX);
    }
    return *this;
}

ZLuaReference& ZLuaReference::operator=(ZLuaReference&& other) noexcept
{
    if (this == &other)
        return *this;
    Reset();
    mState = other.mState;
    mRef = other.mRef;
    mGeneration = other.mGeneration;
    // Emptying the source keeps its destructor from freeing the slot that now belongs here.
    other.mState = nullptr;
    other.mRef = LUA_NOREF;
    return *this;
}

ZLuaReference::~ZLuaReference()
{
    Reset();
}

void ZLuaReference::Reset()
{
    if (IsStateAlive() && mRef != LUA_NOREF && mRef != LUA_REFNIL)
        luaL_unref(mState, LUA_REGISTRYINDEX, mRef);
    mState = nullptr;
    mRef = LUA_NOREF;
    mGeneration = 0;
}

bool ZLuaReference::IsStateAlive() const
{
    return mState && ZLuaState::IsAlive(mState, mGeneration);
}

bool ZLuaReference::IsValid() const
{
    // LUA_TNONE is -1 and LUA_TNIL is 0, so real values are those above.
    return GetType() > LUA_TNIL;
}

int ZLuaReference::GetType() const
{
    if (!IsStateAlive() || mRef == LUA_NOREF)
        return LUA_TNONE;
    if (mRef == LUA_REFNIL)
        return LUA_TNIL;
    int type = lua_rawgeti(mState, LUA_REGISTRYINDEX, mRef);
    lua_pop(mState, 1);
    return type;
}

void ZLuaReference::Push(lua_State* L) const
{
    if (!L)
        L = mState;
    if (!L)
        return;
    if (!IsStateAlive() || mRef == LUA_NOREF)
    {
        lua_pushnil(L);
        return;
    }
    // LUA_REFNIL needs no special case, since the registry holds nothing under that key and the
    // read gives nil.
    lua_rawgeti(mState, LUA_REGISTRYINDEX, mRef);
    if (L != mState)
        lua_xmove(mState, L, 1);
}

bool ZLuaReference::operator==(const ZLuaReference& other) const
{
    if (!IsStateAlive() || !other.IsStateAlive())
        return !IsStateAlive() && !other.IsStateAlive();
    if (mState != other.mState)
        return false;
    Push(mState);
    other.Push(mState);
    // Compares the values, not the slot numbers: two handles to one table in slots 5 and 9 are
    // equal. No __eq metamethod runs.
    bool equal = lua_rawequal(mState, -1, -2);
    lua_pop(mState, 2);
    return equal;
}

ZLuaTable ZLuaTable::Create(lua_State* L)
{
    lua_newtable(L);
    return ZLuaTable(ZLuaReference::PopFrom(L));
}

ZLuaTable ZLuaTable::Globals(lua_State* L)
{
    lua_pushglobaltable(L);
    return ZLuaTable(ZLuaReference::PopFrom(L));
}

// Leaves exactly one value on the main thread's stack, or nothing once the state is closed, so
// callers check that first.
void ZLuaTable::PushField(const char* key) const
{
    if (!IsStateAlive())
        return;
    Push(mState);
    if (lua_type(mState, -1) == LUA_TTABLE)
    {
        // Reads fall back through __index; a faulty metamethod must not escape unprotected.
        lua_pushcfunction(mState, [](lua_State* L) -> int {
            lua_gettable(L, 1);
            return 1;
        });
        // Puts the function below the table; with the key on top, they become arguments 1 and 2.
        lua_insert(mState, -2);
        lua_pushstring(mState, key);
        if (lua_pcall(mState, 2, 1, 0) != LUA_OK)
        {
            // The error message is replaced by nil, so a failing __index looks like a missing key.
            lua_pop(mState, 1);
            lua_pushnil(mState);
        }
    }
    else
    {
        lua_pop(mState, 1);
        lua_pushnil(mState);
    }
}

ZLuaReference ZLuaTable::Get(const char* key) const
{
    if (!IsStateAlive())
        return ZLuaReference();
    PushField(key);
    return ZLuaReference::PopFrom(mState);
}

void ZLuaTable::SetFromTop(const char* key) const
{
    if (!IsStateAlive())
        return;
    Push(mState);
    if (lua_type(mState, -1) != LUA_TTABLE)
    {
        // Drops the non-table and the caller's value, so the value is consumed here too.
        lua_pop(mState, 2);
        return;
    }
    // From value, table the stack becomes table, value and then table, key, value, the order
    // lua_rawset expects with the table at -3.
    lua_insert(mState, -2);
    lua_pushstring(mState, key);
    lua_insert(mState, -2);
    lua_rawset(mState, -3);
    lua_pop(mState, 1);
}

void ZLuaTable::Set(const char* key, const ZLuaReference& value) const
{
    if (!IsStateAlive())
        return;
    // An empty reference pushes nil, which removes the key.
    value.Push(mState);
    SetFromTop(key);
}

ZLuaCallResult ZLuaProtectedFunction::CallPushed(lua_State* L, int argCount) const
{
    ZLuaCallResult result;
    // The height below the function: with 6 entries and 2 arguments, the function is at 4 and base
    // is 3. Both exits return to it.
    int base = lua_gettop(L) - argCount - 1;
    ZReportCallOut(ZCallOutKind::Script, L, argCount);
    int status = lua_pcall(L, argCount, LUA_MULTRET, 0);
    if (status != LUA_OK)
    {
        result.mError = ZLuaErrorText(L, -1);
        lua_settop(L, base);
        return result;
    }
    result.mOk = true;
    int top = lua_gettop(L);
    // Results start where the function was; with none, top equals base and the list stays empty.
    for (int i = base + 1; i <= top; ++i)
        result.mResults.emplace_back(L, i);
    lua_settop(L, base);
    return result;
}
