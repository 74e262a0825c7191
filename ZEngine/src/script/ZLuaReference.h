// Registry references: copyable handles that keep a Lua value alive from C++.
// A reference remembers its state's generation; after the state is closed it releases nothing.
// ZLuaTable reads through metatables and writes raw; ZLuaFunction calls and throws ZLuaError on a script
// error; ZLuaProtectedFunction calls and reports the error in its result instead.
#pragma once

#include "core/ZTypeOperations.h"
#include "script/ZLuaError.h"

#include <lua5.3/lua.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

template <typename T, typename Enable = void>
struct ZLuaStack;

class ZLuaReference
{
public:
    ZLuaReference() = default;
    // Takes a reference to the value at `index` (the stack is unchanged).
    ZLuaReference(lua_State* L, int index);
    ZLuaReference(const ZLuaReference& other);
    ZLuaReference(ZLuaReference&& other) noexcept;
    ZLuaReference& operator=(const ZLuaReference& other);
    ZLuaReference& operator=(ZLuaReference&& other) noexcept;
    ~ZLuaReference();

    // Takes the value on top of the stack and pops it.
    static ZLuaReference PopFrom(lua_State* L);
    // Takes over a plain registry reference (the type operations' form); `raw` must not be released again.
    static ZLuaReference Adopt(const ZLuaRef& raw);
    // A plain view of this reference, still owned by it.
    ZLuaRef Raw() const { return IsStateAlive() ? ZLuaRef{mState, mRef} : ZLuaRef(); }
    // Gives up ownership: the plain reference, which the receiver must release (ZLuaReference::Adopt).
    ZLuaRef Release();

    // True while the state is open and the reference holds a value other than nil.
    bool IsValid() const;
    bool IsEmpty() const { return mRef == LUA_NOREF || mRef == LUA_REFNIL; }
    // Lua's type of the referenced value (LUA_TNONE when the state is closed or there is no reference).
    int GetType() const;
    // Pushes the value (nil when there is none) on `L`, which must be a thread of the same state,
    // or on the main thread when `L` is null.
    void Push(lua_State* L = nullptr) const;
    void Reset();

    lua_State* GetState() const { return mState; }
    int GetRef() const { return mRef; }
    bool IsStateAlive() const;

    bool operator==(const ZLuaReference& other) const;

protected:
    lua_State* mState = nullptr; // the main thread
    int mRef = LUA_NOREF;
    uint32_t mGeneration = 0;
};

class ZLuaTable : public ZLuaReference
{
public:
    ZLuaTable() = default;
    ZLuaTable(lua_State* L, int index) : ZLuaReference(L, index) {}
    explicit ZLuaTable(const ZLuaReference& ref) : ZLuaReference(ref) {}
    static ZLuaTable Create(lua_State* L);
    static ZLuaTable Globals(lua_State* L);

    // Pushes table[key], honouring metatables (an environment falls back to the globals).
    void PushField(const char* key) const;
    ZLuaReference Get(const char* key) const;
    // Raw write of the value on top of the stack (popped).
    void SetFromTop(const char* key) const;
    void Set(const char* key, const ZLuaReference& value) const;
    template <typename T>
    void Set(const char* key, const T& value) const;
    template <typename T>
    T GetAs(const char* key, T fallback = T()) const;
};

// Result of a protected call: the status, the error text and the results as references.
struct ZLuaCallResult
{
    bool mOk = false;
    std::string mError;
    std::vector<ZLuaReference> mResults;

    explicit operator bool() const { return mOk; }
    template <typename T>
    T Get(size_t index, T fallback = T()) const;
};

class ZLuaProtectedFunction : public ZLuaReference
{
public:
    ZLuaProtectedFunction() = default;
    ZLuaProtectedFunction(lua_State* L, int index) : ZLuaReference(L, index) {}
    explicit ZLuaProtectedFunction(const ZLuaReference& ref) : ZLuaReference(ref) {}

    // Calls the value (anything: a non-function fails with Lua's "attempt to call" error) in a
    // protected call without a message handler.
    template <typename... Args>
    ZLuaCallResult Call(const Args&... args) const;

protected:
    ZLuaCallResult CallPushed(lua_State* L, int argCount) const;
};

class ZLuaFunction : public ZLuaProtectedFunction
{
public:
    ZLuaFunction() = default;
    ZLuaFunction(lua_State* L, int index) : ZLuaProtectedFunction(L, index) {}
    explicit ZLuaFunction(const ZLuaReference& ref) : ZLuaProtectedFunction(ref) {}

    // Calls in a protected call too; a script error comes out as a thrown ZLuaError, which a binding
    // boundary turns back into a Lua error of the calling script.
    template <typename R = void, typename... Args>
    R Call(const Args&... args) const;
};

#include "script/ZLuaReference.inl"
