// ZTypeOperations: what only code compiled for a type can do with its values: destroy them, move them
// to and from scripts, and describe the type's members. Filled by RegisterType<T>; empty otherwise.
#pragma once

#include <functional>

struct lua_State;
class Any;
class ZMetaData;

// A Lua registry reference; the empty one has no state and the value -2 (Lua's "no reference").
struct ZLuaRef
{
    lua_State* mState = nullptr;
    int mRef = -2;

    bool IsEmpty() const { return mState == nullptr || mRef == -2; }
};

struct ZTypeOperations
{
    // Both receive the address of a variable holding the object pointer.
    std::function<void(void** object)> Delete;
    std::function<void(void** object)> Destruct;
    // Copies one value of the type onto another; set for copy-assignable plain types.
    std::function<void(void* destination, const void* source)> CopyAssign;
    // The script layer fills these three; until then they are empty and do nothing.
    std::function<ZLuaRef(lua_State* state, void* object)> LuaPush;
    std::function<Any(const ZLuaRef& value)> LuaGet;
    std::function<bool(const ZLuaRef& value)> LuaCheck;
    std::function<void(ZMetaData& meta)> Reflect;
};

// The hook through which the script layer gives each registered type its script representation.
// The primary template leaves the three Lua operations empty.
template <typename T, typename Enable = void>
struct ZLuaTypeOperations
{
    static void Fill(ZTypeOperations&) {}
};
