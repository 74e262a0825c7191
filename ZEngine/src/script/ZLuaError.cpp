/*
 * Builds the message text for binding errors from values on the Lua stack. ZLuaBadArgument relies
 * on ZLuaTypeNameAt for its "got" part, so a wrong argument is described by its bound class where
 * it has one. The stack is left at the height it had.
 */
#include "script/ZLuaError.h"

#include "script/ZLuaUsertype.h"

#include <lua5.3/lua.hpp>

std::string ZLuaErrorText(lua_State* L, int index)
{
    size_t length = 0;
    if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER)
    {
        // lua_tolstring converts a number in place; read a copy.
        lua_pushvalue(L, index);
        const char* text = lua_tolstring(L, -1, &length);
        // The text belongs to the Lua value, so it is copied before the pop can leave that value
        // collectable.
        std::string result(text, length);
        lua_pop(L, 1);
        return result;
    }
    return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

std::string ZLuaTypeNameAt(lua_State* L, int index)
{
    if (ZLuaObjectBlock* block = ZLuaGetBlock(L, index))
        return block->mType->GetName();
    if (lua_type(L, index) == LUA_TNONE)
        return "no value";
    return luaL_typename(L, index);
}

std::string ZLuaBadArgument(lua_State* L, int argument, const char* function, const std::string& expected)
{
    return "bad argument #" + std::to_string(argument) + " to '" + (function ? function : "?") + "' (" + expected +
           " expected, got " + ZLuaTypeNameAt(L, argument) + ")";
}
