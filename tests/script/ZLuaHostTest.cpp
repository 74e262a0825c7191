#include "script/ZLua.h"

#include <lua5.3/lua.hpp>

#include <gtest/gtest.h>

TEST(ZLuaHost, InstanceIsOneHostWithAnOpenState)
{
    ZLua& host = ZLua::Instance();
    EXPECT_EQ(&host, &ZLua::Instance());
    ASSERT_NE(host.GetState(), nullptr);
    lua_State* L = host.GetState()->GetLuaState();
    ASSERT_EQ(luaL_dostring(L, "return 1 + 2"), LUA_OK);
    EXPECT_EQ(lua_tointeger(L, -1), 3);
    lua_settop(L, 0);
}
