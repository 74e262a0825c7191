#include "script/ZLuaClass.h"

namespace
{
int EnumNewIndex(lua_State* L)
{
    return luaL_error(L, "sol: cannot modify the elements of an enumeration table");
}

int EnumPairs(lua_State* L)
{
    lua_getglobal(L, "next");
    lua_getmetatable(L, 1);
    lua_getfield(L, -1, "__index");
    lua_remove(L, -2);
    lua_pushnil(L);
    return 3;
}

} // namespace

namespace ZLuaDetail
{
int NonConstructible(lua_State* L)
{
    return luaL_error(L, "sol: cannot call this constructor (tagged as non-constructible)");
}

void SetRecordEntry(lua_State* L, ZLuaTypeInfo* type, int slot, const char* key)
{
    if (!ZLuaPushClassRecord(L, type))
    {
        lua_pop(L, 1);
        return;
    }
    lua_rawgeti(L, -1, slot);
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, key); // raw tables: no metamethods run
    lua_pop(L, 3);
}

void SetRecordSlot(lua_State* L, ZLuaTypeInfo* type, int slot)
{
    if (!ZLuaPushClassRecord(L, type))
    {
        lua_pop(L, 1);
        return;
    }
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, slot);
    lua_pop(L, 2);
}

// A class without bases, getters or fallbacks reads its members straight from the class table (a plain
// table __index, the fast path of method calls); any other class goes through the lookup function.
void RefreshIndex(lua_State* L, ZLuaTypeInfo* type)
{
    if (!ZLuaPushClassRecord(L, type))
        return;
    int record = lua_gettop(L);
    lua_rawgeti(L, record, 4);
    int meta = lua_gettop(L);
    if (lua_getfield(L, meta, "zlua.index") != LUA_TFUNCTION)
    {
        lua_pop(L, 1);
        lua_getfield(L, meta, "__index");
        lua_pushvalue(L, -1);
        lua_setfield(L, meta, "zlua.index");
    }
    // The lookup calls the class's own fallback in place when it is a plain C function (no upvalues).
    const int lookup = meta + 1;
    lua_rawgeti(L, record, 5);
    bool direct = lua_iscfunction(L, -1);
    if (direct && lua_getupvalue(L, -1, 1) != nullptr)
    {
        lua_pop(L, 1);
        direct = false;
    }
    if (!direct)
    {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    if (!lua_setupvalue(L, lookup, 4))
        lua_pop(L, 1);
    lua_settop(L, lookup);
    lua_rawgeti(L, record, 2);
    lua_pushnil(L);
    bool hasGetters = lua_next(L, -2) != 0;
    if (hasGetters)
        lua_pop(L, 2);
    lua_pop(L, 1);
    lua_pushboolean(L, hasGetters);
    if (!lua_setupvalue(L, lookup, 5))
        lua_pop(L, 1);
    bool hasFallback = lua_rawgeti(L, record, 5) != LUA_TNIL;
    lua_pop(L, 1);
    if (type->mBases.empty() && !hasGetters && !hasFallback)
        lua_rawgeti(L, record, 1);
    else
        lua_pushvalue(L, -1);
    lua_setfield(L, meta, "__index");
    lua_settop(L, record - 1);
}
} // namespace ZLuaDetail

void ZLuaSetEnum(lua_State* L, const char* name, std::initializer_list<std::pair<const char*, lua_Integer>> values)
{
    lua_newtable(L); // the proxy the script sees
    lua_createtable(L, 0, 3);
    lua_createtable(L, 0, static_cast<int>(values.size()));
    for (const auto& [key, value] : values)
    {
        lua_pushinteger(L, value);
        lua_setfield(L, -2, key);
    }
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, EnumNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, EnumPairs);
    lua_setfield(L, -2, "__pairs");
    // Read-only means the values table behind the proxy is out of reach too.
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_setglobal(L, name);
}

std::string ZLuaProtect(lua_State* L, const std::function<void()>& body)
{
    lua_pushcfunction(L, [](lua_State* S) -> int {
        auto* f = static_cast<const std::function<void()>*>(lua_touserdata(S, 1));
        return ZLuaDetail::Guarded(S, [f] {
            (*f)();
            return 0;
        });
    });
    lua_pushlightuserdata(L, const_cast<std::function<void()>*>(&body));
    if (lua_pcall(L, 1, 0, 0) == LUA_OK)
        return std::string();
    std::string error = ZLuaErrorText(L, -1);
    lua_pop(L, 1);
    return error;
}
