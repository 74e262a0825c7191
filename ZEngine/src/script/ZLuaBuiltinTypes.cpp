// LuaPush, LuaGet and LuaCheck of the fundamental types, ZObject and Any. Each works on a plain
// registry reference: LuaPush leaves the stack as it found it; LuaGet and LuaCheck push, read, pop.
// No reference, or a reference to nil, fails every LuaCheck.
#include "script/ZLuaTypeOperations.h"

#include "core/StringAnyMap.h"
#include "core/ZArray.h"
#include "core/ZDynamicObject.h"
#include "core/ZTypeManager.h"
#include "math/ZColor.h"
#include "math/vec2.h"
#include "script/ZLuaState.h"

#include <cmath>
#include <cstdint>
#include <string>

bool ZLuaPushRaw(lua_State*& L, const ZLuaRef& ref)
{
    if (ref.IsEmpty() || ZLuaState::GetGeneration(ref.mState) == 0)
        return false;
    L = ref.mState;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref.mRef);
    return true;
}

ZLuaRef ZLuaPopRaw(lua_State* L)
{
    return ZLuaReference::PopFrom(L).Release();
}

namespace
{
// Runs `read` on the referenced value when it is not nil; `fallback` otherwise.
template <typename R, typename F>
R WithValue(const ZLuaRef& ref, R fallback, F read)
{
    lua_State* L = nullptr;
    if (!ZLuaPushRaw(L, ref))
        return fallback;
    R result = lua_isnil(L, -1) ? fallback : read(L);
    lua_pop(L, 1);
    return result;
}

bool IsInteger(lua_State* L)
{
    return lua_isinteger(L, -1) != 0;
}
bool IsNumber(lua_State* L)
{
    return lua_type(L, -1) == LUA_TNUMBER;
}
bool IsString(lua_State* L)
{
    return lua_type(L, -1) == LUA_TSTRING;
}

// The integer rule: the Lua integer as it is, else the number rounded half away from zero.
int64_t ReadInteger(lua_State* L)
{
    if (lua_isinteger(L, -1))
        return lua_tointeger(L, -1);
    lua_Number number = lua_tonumberx(L, -1, nullptr);
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
        return 0;
    return static_cast<int64_t>(std::round(number));
}

// The value's string form: a number gives its Lua text (read from a copy: lua_tolstring converts in
// place), anything without one gives an empty string.
std::string ReadString(lua_State* L)
{
    if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER)
        return std::string();
    lua_pushvalue(L, -1);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string result(text, length);
    lua_pop(L, 1);
    return result;
}

// The code point of a string of exactly one UTF-8 character, or -1.
int64_t SingleCodePoint(const std::string& text)
{
    if (text.empty())
        return -1;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t length = byte(0) < 0x80 ? 1 : (byte(0) >> 5) == 6 ? 2 : (byte(0) >> 4) == 14 ? 3 : (byte(0) >> 3) == 30 ? 4 : 0;
    if (length == 0 || text.size() != length)
        return -1;
    int64_t code = length == 1 ? byte(0) : byte(0) & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
    {
        if ((byte(i) & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return code;
}

template <typename T, typename PushF, typename GetF, typename CheckF>
void Fill(PushF push, GetF get, CheckF check)
{
    ZTypeOperations& operations = GetMetaData<T>()->GetTypeOperations();
    operations.LuaPush = [push](lua_State* L, void* object) -> ZLuaRef {
        if (!L || !object)
            return ZLuaRef();
        push(L, *static_cast<T*>(object));
        return ZLuaPopRaw(L);
    };
    operations.LuaGet = [get](const ZLuaRef& ref) -> Any {
        lua_State* L = nullptr;
        if (!ZLuaPushRaw(L, ref))
            return Any();
        T value = get(L);
        lua_pop(L, 1);
        return Any(MakeValue<T>(value));
    };
    operations.LuaCheck = [check](const ZLuaRef& ref) -> bool {
        return WithValue<bool>(ref, false, [check](lua_State* L) { return check(L); });
    };
}

const bool sBuiltinOperations = [] {
    Fill<float>([](lua_State* L, float v) { lua_pushnumber(L, v); },
                [](lua_State* L) { return static_cast<float>(lua_tonumberx(L, -1, nullptr)); }, IsNumber);
    Fill<double>([](lua_State* L, double v) { lua_pushnumber(L, v); },
                 [](lua_State* L) { return static_cast<double>(lua_tonumberx(L, -1, nullptr)); }, IsNumber);
    Fill<int>([](lua_State* L, int v) { lua_pushinteger(L, v); },
              [](lua_State* L) { return static_cast<int>(static_cast<uint32_t>(ReadInteger(L))); }, IsInteger);
    Fill<uint16_t>([](lua_State* L, uint16_t v) { lua_pushinteger(L, v); },
                   [](lua_State* L) { return static_cast<uint16_t>(ReadInteger(L)); }, IsInteger);
    Fill<size_t>(
        [](lua_State* L, size_t v) {
            if (v >= (size_t(1) << 63))
                lua_pushnumber(L, static_cast<lua_Number>(v));
            else
                lua_pushinteger(L, static_cast<lua_Integer>(v));
        },
        [](lua_State* L) { return static_cast<size_t>(ReadInteger(L)); }, IsInteger);
    Fill<std::string>([](lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }, ReadString,
                      IsString);
    Fill<char>([](lua_State* L, char v) { lua_pushlstring(L, &v, 1); },
               [](lua_State* L) {
                   std::string text = ReadString(L);
                   return text.empty() ? '\0' : text[0];
               },
               IsString);
    // A wide character pushes as its code; integers and one-character strings both read back.
    Fill<wchar_t>([](lua_State* L, wchar_t v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); },
                  [](lua_State* L) {
                      if (IsNumber(L))
                          return static_cast<wchar_t>(ReadInteger(L));
                      int64_t code = SingleCodePoint(ReadString(L));
                      return static_cast<wchar_t>(code < 0 ? 0 : code);
                  },
                  [](lua_State* L) { return IsInteger(L) || (IsString(L) && SingleCodePoint(ReadString(L)) >= 0); });
    Fill<bool>([](lua_State* L, bool v) { lua_pushboolean(L, v); }, [](lua_State* L) { return lua_toboolean(L, -1) != 0; },
               [](lua_State* L) { return lua_isboolean(L, -1) != 0; });

    ZLuaFillObjectOperations<ZObject>(GetMetaData<ZObject>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZDynamicObject>(GetMetaData<ZDynamicObject>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZArray>(GetMetaData<ZArray>()->GetTypeOperations());
    // Containers cross as script-owned copies; reading one back makes another copy.
    ZLuaFillValueOperations<std::vector<int>>();
    ZLuaFillValueOperations<std::vector<uint16_t>>();
    ZLuaFillValueOperations<std::vector<float>>();
    ZLuaFillValueOperations<std::vector<vec2>>();
    ZLuaFillValueOperations<std::vector<std::string>>();
    ZLuaFillValueOperations<std::vector<std::vector<int>>>();
    ZLuaFillValueOperations<std::vector<std::vector<vec2>>>();
    ZLuaFillValueOperations<std::vector<Any>>();
    ZLuaFillValueOperations<std::vector<ZColor>>();
    ZLuaFillValueOperations<StringAnyMap>();
    ZLuaFillValueOperations<StringAnyUMap>();
    // The registry crosses as a copy of itself, a protocol as a copy sharing its dynamic object.
    ZLuaFillValueOperations<ZTypeManager>();
    ZLuaFillValueOperations<ZDynamicObjectProtocol>();

    ZTypeOperations& any = GetMetaData<Any>()->GetTypeOperations();
    any.LuaPush = [](lua_State* L, void* object) -> ZLuaRef {
        if (!L || !object)
            return ZLuaRef();
        ZLuaStack<Any>::Push(L, Any(*static_cast<Any*>(object)));
        return ZLuaPopRaw(L);
    };
    any.LuaGet = [](const ZLuaRef& ref) -> Any {
        lua_State* L = nullptr;
        if (!ZLuaPushRaw(L, ref))
            return Any();
        Any result;
        if (ZLuaStack<Any>::Check(L, -1))
            result = Any(MakeValue(Any(ZLuaStack<Any>::Get(L, -1))));
        lua_pop(L, 1);
        return result;
    };
    any.LuaCheck = [](const ZLuaRef& ref) -> bool {
        return WithValue<bool>(ref, false, [](lua_State* L) { return ZLuaStack<Any>::Check(L, -1); });
    };
    return true;
}();
} // namespace
