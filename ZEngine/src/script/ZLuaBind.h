// Binding C++ callables to Lua: free functions, member functions, lambdas and overload sets.
// Each bound function is a C closure over a copy of the callable. Its arguments are checked one by one
// ("bad argument #n to 'Name' (X expected, got Y)"); a C++ exception becomes a Lua error with its text
// ("caught (...) exception" for an unknown kind), raised only after every C++ object of the call is gone.
#pragma once

#include "script/ZLuaStack.h"

#include <array>
#include <tuple>
#include <utility>

namespace ZLuaDetail
{
template <typename... A>
struct TypeList
{
};

template <typename M>
struct CallOperator;
template <typename R, typename C, typename... A>
struct CallOperator<R (C::*)(A...)>
{
    using Result = R;
    using Args = TypeList<A...>;
};
template <typename R, typename C, typename... A>
struct CallOperator<R (C::*)(A...) const> : CallOperator<R (C::*)(A...)>
{
};
template <typename R, typename C, typename... A>
struct CallOperator<R (C::*)(A...) noexcept> : CallOperator<R (C::*)(A...)>
{
};
template <typename R, typename C, typename... A>
struct CallOperator<R (C::*)(A...) const noexcept> : CallOperator<R (C::*)(A...)>
{
};

// Lambdas and other function objects: the parameters of their call operator.
template <typename F>
struct Signature : CallOperator<decltype(&F::operator())>
{
};
template <typename R, typename... A>
struct Signature<R (*)(A...)>
{
    using Result = R;
    using Args = TypeList<A...>;
};
template <typename R, typename... A>
struct Signature<R(A...)> : Signature<R (*)(A...)>
{
};
template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...)>
{
    using Result = R;
    using Args = TypeList<C&, A...>;
};
template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...) const>
{
    using Result = R;
    using Args = TypeList<const C&, A...>;
};
template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)>
{
};
template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const>
{
};
template <typename R, typename... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)>
{
};

template <typename A>
using Bare = std::remove_cvref_t<A>;

// How many Lua arguments a parameter takes.
template <typename A>
constexpr int Consumes()
{
    if constexpr (std::is_same_v<Bare<A>, ZLuaStateArg> || std::is_same_v<Bare<A>, ZLuaVariadic>)
        return 0;
    else
        return 1;
}
template <typename T>
struct IsStdOptional : std::false_type
{
};
template <typename T>
struct IsStdOptional<std::optional<T>> : std::true_type
{
};

template <typename A>
constexpr bool IsOptional()
{
    if constexpr (std::is_same_v<Bare<A>, ZLuaVariadic> || std::is_same_v<Bare<A>, ZLuaStateArg>)
        return true;
    else if constexpr (IsStdOptional<Bare<A>>::value)
        return true;
    else if constexpr (std::is_pointer_v<Bare<A>>)
        return true; // nil, or nothing, is a null pointer
    else
        return false;
}

template <typename A>
using StackOf = ZLuaStack<std::conditional_t<std::is_lvalue_reference_v<A> && !std::is_class_v<Bare<A>>, Bare<A>,
                                             std::conditional_t<std::is_class_v<Bare<A>> && !std::is_lvalue_reference_v<A>, Bare<A>, A>>>;

template <typename... A>
constexpr std::array<int, sizeof...(A) + 1> Positions()
{
    std::array<int, sizeof...(A) + 1> positions{};
    int position = 0;
    int i = 0;
    ((positions[i++] = position, position += Consumes<A>()), ...);
    positions[sizeof...(A)] = position;
    return positions;
}

template <typename A>
bool CheckOne(lua_State* L, int index)
{
    if constexpr (Consumes<A>() == 0)
        return true;
    else
        return StackOf<A>::Check(L, index);
}

template <typename A>
decltype(auto) GetOne(lua_State* L, int index, int top)
{
    if constexpr (std::is_same_v<Bare<A>, ZLuaStateArg>)
        return ZLuaStateArg{L};
    else if constexpr (std::is_same_v<Bare<A>, ZLuaVariadic>)
        return ZLuaVariadic{L, index, top >= index ? top - index + 1 : 0};
    else
        return StackOf<A>::Get(L, index);
}

template <typename R>
int PushResult(lua_State* L, R&& value)
{
    using B = Bare<R>;
    if constexpr (std::is_lvalue_reference_v<R> && !std::is_const_v<std::remove_reference_t<R>> && std::is_class_v<B> &&
                  !std::is_same_v<B, std::string>)
        ZLuaStack<B*>::Push(L, &value); // a non-const reference result is the object itself
    else
        ZLuaStack<B>::Push(L, std::forward<R>(value));
    return 1;
}

template <typename A>
void Require(lua_State* L, int index, const char* name)
{
    if (!CheckOne<A>(L, index))
        throw ZLuaError(ZLuaBadArgument(L, index, name, StackOf<A>::Expected()));
}

// Calls `f` with the arguments from `first` on, checked; pushes its result.
template <typename F, typename R, typename... A, size_t... I>
int CallChecked(lua_State* L, F& f, int first, [[maybe_unused]] const char* name, TypeList<A...>, std::index_sequence<I...>)
{
    constexpr auto positions = Positions<A...>();
    [[maybe_unused]] int top = lua_gettop(L);
    (Require<A>(L, first + positions[I], name), ...);
    if constexpr (std::is_void_v<R>)
    {
        std::invoke(f, GetOne<A>(L, first + positions[I], top)...);
        return 0;
    }
    else
        return PushResult<R>(L, std::invoke(f, GetOne<A>(L, first + positions[I], top)...));
}

template <typename F>
int Call(lua_State* L, F& f, int first, const char* name)
{
    using S = Signature<F>;
    return [&]<typename... A>(TypeList<A...> args) {
        return CallChecked<F, typename S::Result>(L, f, first, name, args, std::index_sequence_for<A...>{});
    }(typename S::Args{});
}

template <typename... A, size_t... I>
bool MatchesArgs(lua_State* L, int first, TypeList<A...>, std::index_sequence<I...>)
{
    constexpr auto positions = Positions<A...>();
    constexpr int total = positions[sizeof...(A)];
    constexpr bool variadic = (std::is_same_v<Bare<A>, ZLuaVariadic> || ...);
    int required = 0;
    ((required = IsOptional<A>() ? required : positions[I] + Consumes<A>()), ...);
    int given = lua_gettop(L) - first + 1;
    if (given < required || (!variadic && given > total))
        return false;
    return (CheckOne<A>(L, first + positions[I]) && ...);
}

// Whether the arguments from `first` on fit the callable's parameters, by count and by type.
template <typename F>
bool Matches(lua_State* L, int first)
{
    return [&]<typename... A>(TypeList<A...> args) {
        return MatchesArgs(L, first, args, std::index_sequence_for<A...>{});
    }(typename Signature<F>::Args{});
}

inline const char* UpvalueName(lua_State* L, int upvalue)
{
    const char* name = lua_tostring(L, lua_upvalueindex(upvalue));
    return name ? name : "?";
}

template <typename F>
int Trampoline(lua_State* L)
{
    return Guarded(L, [L] {
        F& f = *static_cast<F*>(lua_touserdata(L, lua_upvalueindex(1)));
        return Call(L, f, 1, UpvalueName(L, 2));
    });
}

// Keeps a callable in a userdata, destroyed with it.
template <typename F>
void PushCallableStorage(lua_State* L, F f)
{
    void* memory = lua_newuserdata(L, sizeof(F));
    new (memory) F(std::move(f));
    if constexpr (!std::is_trivially_destructible_v<F>)
    {
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, [](lua_State* S) -> int {
            static_cast<F*>(lua_touserdata(S, 1))->~F();
            return 0;
        });
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
    }
}
} // namespace ZLuaDetail

// An overload set: the first candidate whose parameters fit the arguments (count, then types) is called.
template <typename... F>
struct ZLuaOverloads
{
    std::tuple<F...> mCandidates;
};
template <typename... F>
ZLuaOverloads<F...> ZLuaOverload(F... candidates)
{
    return ZLuaOverloads<F...>{std::tuple<F...>(std::move(candidates)...)};
}

namespace ZLuaDetail
{
constexpr const char* kNoMatchingOverload =
    "sol: no matching function call takes this number of arguments and the specified types";

template <typename... F>
int CallOverloads(lua_State* L, ZLuaOverloads<F...>& set, int first, const char* name)
{
    int result = -1;
    std::apply(
        [&](auto&... candidate) {
            (void)((result < 0 && Matches<std::remove_reference_t<decltype(candidate)>>(L, first)
                        ? (result = Call(L, candidate, first, name), true)
                        : false) ||
                   ...);
        },
        set.mCandidates);
    if (result < 0)
        throw ZLuaError(kNoMatchingOverload);
    return result;
}

template <typename... F>
int OverloadTrampoline(lua_State* L)
{
    return Guarded(L, [L] {
        auto& set = *static_cast<ZLuaOverloads<F...>*>(lua_touserdata(L, lua_upvalueindex(1)));
        return CallOverloads(L, set, 1, UpvalueName(L, 2));
    });
}

template <typename F>
struct IsOverloads : std::false_type
{
};
template <typename... F>
struct IsOverloads<ZLuaOverloads<F...>> : std::true_type
{
};
} // namespace ZLuaDetail

// Pushes `f` as a Lua function; `name` is used in argument errors.
inline void ZLuaPushFunction(lua_State* L, lua_CFunction f, const char*)
{
    lua_pushcfunction(L, f);
}
template <typename F>
void ZLuaPushFunction(lua_State* L, F f, const char* name)
{
    ZLuaDetail::PushCallableStorage(L, std::move(f));
    lua_pushstring(L, name);
    if constexpr (ZLuaDetail::IsOverloads<F>::value)
        [&]<typename... C>(ZLuaOverloads<C...>*) { lua_pushcclosure(L, &ZLuaDetail::OverloadTrampoline<C...>, 2); }(
            static_cast<F*>(nullptr));
    else
        lua_pushcclosure(L, &ZLuaDetail::Trampoline<F>, 2);
}

// Sets a global function.
template <typename F>
void ZLuaSetFunction(lua_State* L, const char* name, F f)
{
    ZLuaPushFunction(L, std::move(f), name);
    lua_setglobal(L, name);
}

template <typename T>
void ZLuaSetGlobal(lua_State* L, const char* name, const T& value)
{
    ZLuaStack<T>::Push(L, value);
    lua_setglobal(L, name);
}

// A read-only table of named integers; assigning to it raises
// "sol: cannot modify the elements of an enumeration table".
void ZLuaSetEnum(lua_State* L, const char* name, std::initializer_list<std::pair<const char*, lua_Integer>> values);

// Runs `body` (a callable returning void) protected from C++: a script or C++ error is returned as text,
// empty on success. For engine entry points that have no script below them.
std::string ZLuaProtect(lua_State* L, const std::function<void()>& body);
