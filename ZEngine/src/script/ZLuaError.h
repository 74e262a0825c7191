// Errors of the Lua binding layer. A ZLuaError carries a message that the binding boundary re-raises as
// a Lua error in the calling script; engine entry points with no script below them catch and log it.
#pragma once

#include <stdexcept>
#include <string>

struct lua_State;

class ZLuaError : public std::runtime_error
{
public:
    explicit ZLuaError(const std::string& message) : std::runtime_error(message) {}
};

// The text of the value at `index` as an error message: strings and numbers as Lua prints them,
// anything else named by its type.
std::string ZLuaErrorText(lua_State* L, int index);

// "bad argument #n to 'Name' (X expected, got Y)"
std::string ZLuaBadArgument(lua_State* L, int argument, const char* function, const std::string& expected);

// The script-visible name of the value at `index`: a bound class's name for our userdata, else Lua's type name.
std::string ZLuaTypeNameAt(lua_State* L, int index);
