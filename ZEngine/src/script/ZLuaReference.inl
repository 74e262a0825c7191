// Templates of ZLuaReference.h; they need the stack conversions.
#pragma once

#include "script/ZLuaStack.h"

template <typename T>
void ZLuaTable::Set(const char* key, const T& value) const
{
    if (!IsStateAlive())
        return;
    ZLuaStack<T>::Push(mState, value);
    SetFromTop(key);
}

template <typename T>
T ZLuaTable::GetAs(const char* key, T fallback) const
{
    if (!IsStateAlive())
        return fallback;
    PushField(key);
    T result = ZLuaStack<T>::Check(mState, -1) ? ZLuaStack<T>::Get(mState, -1) : std::move(fallback);
    lua_pop(mState, 1);
    return result;
}

template <typename T>
T ZLuaCallResult::Get(size_t index, T fallback) const
{
    if (index >= mResults.size() || !mResults[index].IsStateAlive())
        return fallback;
    lua_State* L = mResults[index].GetState();
    mResults[index].Push(L);
    T result = ZLuaStack<T>::Check(L, -1) ? ZLuaStack<T>::Get(L, -1) : std::move(fallback);
    lua_pop(L, 1);
    return result;
}

template <typename... Args>
ZLuaCallResult ZLuaProtectedFunction::Call(const Args&... args) const
{
    if (!IsStateAlive())
        return ZLuaCallResult{false, "the script state is closed", {}};
    lua_State* L = mState;
    Push(L);
    (ZLuaStack<Args>::Push(L, args), ...);
    return CallPushed(L, static_cast<int>(sizeof...(Args)));
}

template <typename R, typename... Args>
R ZLuaFunction::Call(const Args&... args) const
{
    ZLuaCallResult result = ZLuaProtectedFunction::Call(args...);
    if (!result.mOk)
        throw ZLuaError(result.mError);
    if constexpr (!std::is_void_v<R>)
        return result.template Get<R>(0);
}
