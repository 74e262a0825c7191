// Script class "ZArray": an array handed to a script is the same object, holding no reference of its
// own. Its elements read by position from 1 (a[i], nil outside 1 to #a), #a counts them and pairs(a)
// walks them in order, each element as an Any sharing its box. The class has no adding, inserting,
// erasing, clearing or finding of its own: scripts append and clear with the reflected "PushBack" and
// "Clear" through the Any wrapper.
#include "core/ZArray.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaContainer.h"

namespace
{
int Index(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        const ZArray& array = ZLuaDetail::Self<ZArray>(L);
        int isInteger = 0;
        const lua_Integer position = lua_tointegerx(L, 2, &isInteger);
        if (isInteger && position >= 1 && position <= array.Size())
            ZLuaStack<Any>::Push(L, array.ElementAt(static_cast<int>(position - 1)));
        else
            lua_pushnil(L);
        return 1;
    });
}

int Length(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        lua_pushinteger(L, ZLuaDetail::Self<ZArray>(L).Size());
        return 1;
    });
}

int Next(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        const ZArray& array = ZLuaDetail::Self<ZArray>(L);
        const lua_Integer position = lua_isnil(L, 2) ? 0 : lua_tointeger(L, 2);
        if (position < 0 || position >= array.Size())
            return 0;
        lua_pushinteger(L, position + 1);
        ZLuaStack<Any>::Push(L, array.ElementAt(static_cast<int>(position)));
        return 2;
    });
}

int Pairs(lua_State* L)
{
    lua_pushcfunction(L, Next);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
}

void RegisterArrayLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZArray>(state->GetLuaState(), "ZArray")
        .Bases<ZObject>()
        .Meta("__len", &Length)
        .Meta("__pairs", &Pairs)
        .IndexFallback(&Index);
}

const bool sBound = ZLuaBindType<ZArray>(&RegisterArrayLua);
} // namespace
