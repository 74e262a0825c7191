// Conversions between C++ values and the Lua stack, one ZLuaStack<T> per kind of type:
//   Check(L, i)  whether the value at i can be read as T (the argument checks and overloads use it)
//   Get(L, i)    reads it (after a successful Check)
//   Push(L, v)   pushes v
//   Expected()   the type's name in "bad argument" messages
// Class types cross as userdata: pointers as references to the engine's object, values as script-owned
// copies. A reference to a destroyed engine object raises "object has been destroyed" when read, and
// so does a weak handle (a value's field that remembers an engine object) once its object has gone.
#pragma once

#include "core/ZWeak.h"
#include "script/ZLuaError.h"
#include "script/ZLuaReference.h"
#include "script/ZLuaUsertype.h"

#include <lua5.3/lua.hpp>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

template <typename T>
void ZLuaEnsureContainerClass(lua_State* L);

template <typename T>
struct ZLuaIsContainer : std::false_type
{
};
template <typename T>
struct ZLuaIsContainer<std::vector<T>> : std::true_type
{
};
template <typename T>
struct ZLuaIsContainer<std::deque<T>> : std::true_type
{
};
template <typename T>
struct ZLuaIsContainer<std::map<std::string, T>> : std::true_type
{
};
template <typename T>
struct ZLuaIsContainer<std::unordered_map<std::string, T>> : std::true_type
{
};

namespace ZLuaDetail
{
// Runs `body` with C++ errors turned into a Lua error raised after every C++ object is gone.
template <typename F>
int Guarded(lua_State* L, F&& body)
{
    std::string error;
    try
    {
        return body();
    }
    catch (const char* e)
    {
        error = e;
    }
    catch (const std::string& e)
    {
        error = e;
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    catch (void*)
    {
        throw; // Lua's own error unwinding
    }
    catch (...)
    {
        error = "caught (...) exception";
    }
    lua_pushlstring(L, error.data(), error.size());
    return lua_error(L);
}

template <typename T>
void DestroyPayload(void* object)
{
    static_cast<T*>(object)->~T();
}

// Pushes a script-owned copy of `value`.
template <typename T>
void PushCopy(lua_State* L, T&& value)
{
    using U = std::remove_cvref_t<T>;
    void* payload = ZLuaNewOwned(L, ZLuaTypeOf<U>(), sizeof(U));
    new (payload) U(std::forward<T>(value));
    static_cast<ZLuaObjectBlock*>(lua_touserdata(L, -1))->mDestroy = &DestroyPayload<U>;
}

inline bool IsInstance(lua_State* L, int index, const ZLuaTypeInfo* type)
{
    ZLuaObjectBlock* block = ZLuaGetBlock(L, index);
    // A destroyed object still matches its type, so that using it reports "object has been destroyed".
    return block && ZLuaBlockIsA(block, type);
}

// The object at `index` as a T (after IsInstance); throws for a destroyed engine object.
template <typename T>
T* GetInstance(lua_State* L, int index)
{
    ZLuaObjectBlock* block = ZLuaGetBlock(L, index);
    if (!block)
        return nullptr;
    if (ZLuaIsDestroyed(block))
        throw ZLuaError("object has been destroyed");
    return static_cast<T*>(ZLuaCastBlock(block, ZLuaTypeOf<T>()));
}

// Halves away from zero, as the engine's integer conversions round. A number that no integer stands
// for (not finite, or beyond the 64-bit range) raises a Lua error instead of converting.
inline lua_Integer ToInteger(lua_State* L, int index)
{
    int isInteger = 0;
    lua_Integer value = lua_tointegerx(L, index, &isInteger);
    if (isInteger)
        return value;
    const lua_Number rounded = std::round(lua_tonumber(L, index));
    // -2^63 is the smallest integer and 2^63 the first number past the largest; NaN fails both tests.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        throw ZLuaError("number has no integer representation");
    return static_cast<lua_Integer>(rounded);
}

// ToInteger for a parameter of type T: a signed T narrower than a Lua integer refuses what it cannot
// hold, rather than wrapping; unsigned types keep the modular conversion (-1 gives every bit set).
template <typename T>
T ToIntegral(lua_State* L, int index)
{
    const lua_Integer value = ToInteger(L, index);
    if constexpr (std::is_signed_v<T> && sizeof(T) < sizeof(lua_Integer))
    {
        if (value < static_cast<lua_Integer>(std::numeric_limits<T>::min()) ||
            value > static_cast<lua_Integer>(std::numeric_limits<T>::max()))
            throw ZLuaError("number " + std::to_string(value) + " is out of range");
    }
    return static_cast<T>(value);
}
} // namespace ZLuaDetail

// Class types by value: script-owned copies; read as a reference to the script's object.
template <typename T, typename Enable>
struct ZLuaStack
{
    static_assert(std::is_class_v<T>, "no Lua conversion for this type");
    static bool Check(lua_State* L, int index) { return ZLuaDetail::IsInstance(L, index, ZLuaTypeOf<T>()); }
    static T& Get(lua_State* L, int index) { return *ZLuaDetail::GetInstance<T>(L, index); }
    static void Push(lua_State* L, const T& value) { ZLuaDetail::PushCopy(L, value); }
    static void Push(lua_State* L, T&& value) { ZLuaDetail::PushCopy(L, std::move(value)); }
    static std::string Expected() { return ZLuaTypeOf<T>()->GetName(); }
};

// References and const references to class types: the script's object itself (out-arguments).
template <typename T>
struct ZLuaStack<T&> : ZLuaStack<std::remove_cv_t<T>>
{
};

// Pointers: references to engine objects without ownership; nil is null.
template <typename T>
struct ZLuaStack<T*, std::enable_if_t<std::is_class_v<T>>>
{
    using U = std::remove_cv_t<T>;
    static bool Check(lua_State* L, int index)
    {
        return lua_isnoneornil(L, index) || ZLuaDetail::IsInstance(L, index, ZLuaTypeOf<U>());
    }
    static T* Get(lua_State* L, int index)
    {
        if (lua_isnoneornil(L, index))
            return nullptr;
        return ZLuaDetail::GetInstance<U>(L, index);
    }
    static void Push(lua_State* L, T* value)
    {
        if constexpr (ZLuaIsContainer<U>::value)
            ZLuaEnsureContainerClass<U>(L);
        ZLuaPushReference(L, const_cast<U*>(value), ZLuaTypeOf<U>());
    }
    static std::string Expected() { return ZLuaTypeOf<U>()->GetName(); }
};

// Weak handles: the object while it lives, nil when none was set; one whose object has gone raises.
template <typename T>
struct ZLuaStack<ZWeak<T>>
{
    static bool Check(lua_State* L, int index) { return ZLuaStack<T*>::Check(L, index); }
    static ZWeak<T> Get(lua_State* L, int index) { return ZWeak<T>(ZLuaStack<T*>::Get(L, index)); }
    static void Push(lua_State* L, const ZWeak<T>& value)
    {
        if (value.IsGone())
            throw ZLuaError("object has been destroyed");
        ZLuaStack<T*>::Push(L, value.Get());
    }
    static std::string Expected() { return ZLuaStack<T*>::Expected(); }
};

template <>
struct ZLuaStack<bool>
{
    static bool Check(lua_State* L, int index) { return lua_isboolean(L, index); }
    static bool Get(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
    static std::string Expected() { return "boolean"; }
};

template <typename T>
struct ZLuaStack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>>>
{
    static bool Check(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
    static T Get(lua_State* L, int index) { return ZLuaDetail::ToIntegral<T>(L, index); }
    static void Push(lua_State* L, T value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
    static std::string Expected() { return "number"; }
};

template <typename T>
struct ZLuaStack<T, std::enable_if_t<std::is_enum_v<T>>>
{
    static bool Check(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
    static T Get(lua_State* L, int index) { return static_cast<T>(ZLuaDetail::ToInteger(L, index)); }
    static void Push(lua_State* L, T value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
    static std::string Expected() { return "number"; }
};

template <typename T>
struct ZLuaStack<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static bool Check(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
    static T Get(lua_State* L, int index) { return static_cast<T>(lua_tonumber(L, index)); }
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static std::string Expected() { return "number"; }
};

template <>
struct ZLuaStack<char>
{
    static bool Check(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
    static char Get(lua_State* L, int index)
    {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return length ? text[0] : '\0';
    }
    static void Push(lua_State* L, char value) { lua_pushlstring(L, &value, 1); }
    static std::string Expected() { return "string"; }
};

// Strings keep every byte, embedded zeros included.
template <>
struct ZLuaStack<std::string>
{
    static bool Check(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
    static std::string Get(lua_State* L, int index)
    {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
    static std::string Expected() { return "string"; }
};
template <>
struct ZLuaStack<std::string_view>
{
    static bool Check(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
    static std::string_view Get(lua_State* L, int index)
    {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string_view(text, length);
    }
    static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
    static std::string Expected() { return "string"; }
};
template <>
struct ZLuaStack<const char*>
{
    static bool Check(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
    static const char* Get(lua_State* L, int index) { return lua_tostring(L, index); }
    static void Push(lua_State* L, const char* value)
    {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    }
    static std::string Expected() { return "string"; }
};
template <size_t N>
struct ZLuaStack<char[N]>
{
    static void Push(lua_State* L, const char* value) { lua_pushstring(L, value); }
};

// Registry references take any value; tables and functions are checked by kind.
template <>
struct ZLuaStack<ZLuaReference>
{
    static bool Check(lua_State*, int) { return true; }
    static ZLuaReference Get(lua_State* L, int index) { return ZLuaReference(L, index); }
    static void Push(lua_State* L, const ZLuaReference& value) { value.Push(L); }
    static std::string Expected() { return "value"; }
};
template <>
struct ZLuaStack<ZLuaTable>
{
    static bool Check(lua_State* L, int index) { return lua_istable(L, index); }
    static ZLuaTable Get(lua_State* L, int index) { return ZLuaTable(L, index); }
    static void Push(lua_State* L, const ZLuaTable& value) { value.Push(L); }
    static std::string Expected() { return "table"; }
};
template <>
struct ZLuaStack<ZLuaFunction>
{
    static bool Check(lua_State* L, int index) { return lua_isfunction(L, index); }
    static ZLuaFunction Get(lua_State* L, int index) { return ZLuaFunction(L, index); }
    static void Push(lua_State* L, const ZLuaFunction& value) { value.Push(L); }
    static std::string Expected() { return "function"; }
};
// A protected function takes any value: calling a non-function then fails inside the protected call.
template <>
struct ZLuaStack<ZLuaProtectedFunction>
{
    static bool Check(lua_State*, int) { return true; }
    static ZLuaProtectedFunction Get(lua_State* L, int index) { return ZLuaProtectedFunction(L, index); }
    static void Push(lua_State* L, const ZLuaProtectedFunction& value) { value.Push(L); }
    static std::string Expected() { return "value"; }
};

// Callables kept by the engine: a script function behind a std::function. Calling it runs a protected
// call; a script error comes out as a ZLuaError.
template <typename R, typename... Args>
struct ZLuaStack<std::function<R(Args...)>>
{
    static bool Check(lua_State* L, int index) { return lua_isnoneornil(L, index) || lua_isfunction(L, index); }
    static std::function<R(Args...)> Get(lua_State* L, int index)
    {
        if (lua_isnoneornil(L, index))
            return {};
        ZLuaFunction function(L, index);
        return [function](Args... args) -> R {
            if constexpr (std::is_same_v<R, bool>)
            {
                ZLuaCallResult result = static_cast<const ZLuaProtectedFunction&>(function).Call(args...);
                if (!result.mOk)
                    throw ZLuaError(result.mError);
                // The first result counts by its truth.
                if (result.mResults.empty())
                    return false;
                lua_State* S = result.mResults[0].GetState();
                result.mResults[0].Push(S);
                bool truth = lua_toboolean(S, -1) != 0;
                lua_pop(S, 1);
                return truth;
            }
            else
                return function.template Call<R>(args...);
        };
    }
    static std::string Expected() { return "function"; }
};

// Optional arguments: nil or a missing argument is no value.
template <typename T>
struct ZLuaStack<std::optional<T>>
{
    static bool Check(lua_State* L, int index) { return lua_isnoneornil(L, index) || ZLuaStack<T>::Check(L, index); }
    static std::optional<T> Get(lua_State* L, int index)
    {
        if (lua_isnoneornil(L, index))
            return std::nullopt;
        return ZLuaStack<T>::Get(L, index);
    }
    static void Push(lua_State* L, const std::optional<T>& value)
    {
        if (value)
            ZLuaStack<T>::Push(L, *value);
        else
            lua_pushnil(L);
    }
    static std::string Expected() { return ZLuaStack<T>::Expected(); }
};

// Containers cross as script-owned copies (a vector or map returned by value) and by reference (a
// pointer to the engine's own container). Arguments accept either, or a plain Lua table.
template <typename C>
struct ZLuaContainerStack
{
    static bool Check(lua_State* L, int index)
    {
        return lua_istable(L, index) || ZLuaDetail::IsInstance(L, index, ZLuaTypeOf<C>());
    }
    static C Get(lua_State* L, int index);
    static void Push(lua_State* L, const C& value) { Push(L, C(value)); }
    static void Push(lua_State* L, C&& value);
    static std::string Expected() { return ZLuaTypeOf<C>()->GetName(); }
};
template <typename T>
struct ZLuaStack<std::vector<T>> : ZLuaContainerStack<std::vector<T>>
{
};
template <typename T>
struct ZLuaStack<std::deque<T>> : ZLuaContainerStack<std::deque<T>>
{
};
template <typename T>
struct ZLuaStack<std::map<std::string, T>> : ZLuaContainerStack<std::map<std::string, T>>
{
};
template <typename T>
struct ZLuaStack<std::unordered_map<std::string, T>> : ZLuaContainerStack<std::unordered_map<std::string, T>>
{
};
// The calling state itself, as a parameter of a bound function; takes no argument.
struct ZLuaStateArg
{
    lua_State* mState;
};

// All remaining arguments of a call.
struct ZLuaVariadic
{
    lua_State* mState;
    int mFirst;
    int mCount;
    template <typename T>
    bool Is(int i) const { return ZLuaStack<T>::Check(mState, mFirst + i); }
    template <typename T>
    decltype(auto) Get(int i) const { return ZLuaStack<T>::Get(mState, mFirst + i); }
};

#include "script/ZLuaContainer.h"
