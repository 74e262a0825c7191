// The builder of a script class: one chained call per member, so a class's binding reads like a list of
// its members.
//
//   ZLuaClass<ZSpring>(L, "ZSpring")
//       .Bases<ZObject>()
//       .Constructors<ZLuaCtor<>, ZLuaCtor<ZParticle*, ZParticle*, float>>()
//       .Method("GetLength", &ZSpring::GetLength)
//       .Static("Create", &ZSpring::Create)
//       .Field("mStiffness", &ZSpring::mStiffness)
//       .Property("Length", &ZSpring::GetLength, &ZSpring::SetLength);
//
// Members are looked up when used, through the class and then its bases, so bases may be registered
// later and members added later (ZLuaClass<T>::Extend) reach objects of derived classes too.
// Objects made by "new" belong to the script: a ZObject is made on the heap and the script holds one
// counted reference to it (so handing it to the engine is safe); any other class lives in the userdata.
#pragma once

#include "core/ptr.h"
#include "script/ZLuaBind.h"

template <typename... A>
struct ZLuaCtor
{
};

namespace ZLuaDetail
{
void RefreshIndex(lua_State* L, ZLuaTypeInfo* type);
void SetRecordEntry(lua_State* L, ZLuaTypeInfo* type, int slot, const char* key);
void SetRecordSlot(lua_State* L, ZLuaTypeInfo* type, int slot);
int NonConstructible(lua_State* L);

template <typename T>
void ReleaseObject(void* object)
{
    static_cast<T*>(object)->Dereference();
}

template <typename T, typename... A>
struct Constructor
{
    T* operator()(ZLuaStateArg state, A... args) const
    {
        lua_State* L = state.mState;
        if constexpr (std::is_base_of_v<ZObject, T>)
        {
            T* object = new T(std::forward<A>(args)...);
            object->Reference();
            ZLuaPushReference(L, object, ZLuaTypeOf<T>());
            auto* block = static_cast<ZLuaObjectBlock*>(lua_touserdata(L, -1));
            block->mKind = ZLuaBlockKind::Owned;
            block->mDestroy = &ReleaseObject<T>;
            return object;
        }
        else
        {
            void* payload = ZLuaNewOwned(L, ZLuaTypeOf<T>(), sizeof(T));
            new (payload) T(std::forward<A>(args)...);
            static_cast<ZLuaObjectBlock*>(lua_touserdata(L, -1))->mDestroy = &DestroyPayload<T>;
            return static_cast<T*>(payload);
        }
    }
};

// "new" pushes its object itself (so it can own it); this result type says "already on the stack".
template <typename T>
struct Made
{
    T* mObject;
};
} // namespace ZLuaDetail

template <typename T>
struct ZLuaStack<ZLuaDetail::Made<T>>
{
    static void Push(lua_State*, const ZLuaDetail::Made<T>&) {}
};

// An engine object handed to a script that keeps it: the script's value holds one counted reference
// of its own, as an object made by "new" does, so the object lives until the script drops the value
// (it is collected) or hands it on; attaching it somewhere adds the new owner's reference.
template <typename T>
struct ZLuaOwned
{
    ptr<T> mObject;
};

template <typename T>
struct ZLuaStack<ZLuaOwned<T>>
{
    static void Push(lua_State* L, const ZLuaOwned<T>& value)
    {
        T* object = value.mObject.get();
        if (!object)
        {
            lua_pushnil(L);
            return;
        }
        object->Reference();
        ZLuaPushReference(L, object, ZLuaTypeOf<T>());
        auto* block = static_cast<ZLuaObjectBlock*>(lua_touserdata(L, -1));
        block->mKind = ZLuaBlockKind::Owned;
        block->mDestroy = &ZLuaDetail::ReleaseObject<T>;
    }
};

namespace ZLuaDetail
{
template <typename T, typename... A>
auto MakeConstructor(ZLuaCtor<A...>)
{
    return [](ZLuaStateArg state, A... args) -> Made<T> {
        return Made<T>{Constructor<T, A...>()(state, std::forward<A>(args)...)};
    };
}

// "new" ignores a first argument that is the class table itself (T:new(...)).
template <typename Set>
int NewTrampoline(lua_State* L)
{
    return Guarded(L, [L] {
        auto& set = *static_cast<Set*>(lua_touserdata(L, lua_upvalueindex(1)));
        int first = lua_rawequal(L, 1, lua_upvalueindex(2)) ? 2 : 1;
        int top = lua_gettop(L);
        CallOverloads(L, set, first, "new");
        return lua_gettop(L) > top ? 1 : 0;
    });
}
} // namespace ZLuaDetail

template <typename T>
class ZLuaClass
{
public:
    // Registers the class under the global `name`, replacing a class registered before under it.
    ZLuaClass(lua_State* L, const char* name) : mState(L)
    {
        ZLuaRegisterClass(L, ZLuaTypeOf<T>(), name);
        ZLuaDetail::RefreshIndex(L, ZLuaTypeOf<T>());
    }
    // Reopens a registered class to add members.
    static ZLuaClass Extend(lua_State* L) { return ZLuaClass(L); }

    // Direct bases; pointers are adjusted through static casts, so several bases work.
    template <typename... B>
    ZLuaClass& Bases()
    {
        (AddBase<B>(), ...);
        ZLuaDetail::RefreshIndex(mState, ZLuaTypeOf<T>());
        return *this;
    }

    template <typename... Ctors>
    ZLuaClass& Constructors()
    {
        auto set = ZLuaOverload(ZLuaDetail::MakeConstructor<T>(Ctors{})...);
        using Set = decltype(set);
        ZLuaDetail::PushCallableStorage(mState, std::move(set));
        PushClassTable();
        lua_pushcclosure(mState, &ZLuaDetail::NewTrampoline<Set>, 2);
        ZLuaDetail::SetRecordEntry(mState, ZLuaTypeOf<T>(), 1, "new");
        return *this;
    }
    // "new" exists and refuses, with the text scripts have always seen.
    ZLuaClass& NonConstructible()
    {
        lua_pushcfunction(mState, &ZLuaDetail::NonConstructible);
        ZLuaDetail::SetRecordEntry(mState, ZLuaTypeOf<T>(), 1, "new");
        return *this;
    }

    // A member function, a free function taking the object first, or an overload set (ZLuaOverload).
    template <typename F>
    ZLuaClass& Method(const char* name, F f)
    {
        ZLuaPushFunction(mState, std::move(f), name);
        ZLuaDetail::SetRecordEntry(mState, ZLuaTypeOf<T>(), 1, name);
        return *this;
    }
    template <typename F>
    ZLuaClass& Static(const char* name, F f)
    {
        return Method(name, std::move(f));
    }
    template <typename V>
    ZLuaClass& Static(const char* name, const V& value, int)
    {
        ZLuaStack<V>::Push(mState, value);
        ZLuaDetail::SetRecordEntry(mState, ZLuaTypeOf<T>(), 1, name);
        return *this;
    }

    // A member variable, read and written by scripts; a class-typed field reads as a copy.
    template <typename M, typename C>
    ZLuaClass& Field(const char* name, M C::*member)
    {
        return Property(
            name, [member](const T& self) -> M { return self.*member; },
            [member](T& self, const M& value) { self.*member = value; });
    }
    template <typename M, typename C>
    ZLuaClass& ReadOnlyField(const char* name, M C::*member)
    {
        return ReadOnly(name, [member](const T& self) -> M { return self.*member; });
    }

    template <typename G, typename S>
    ZLuaClass& Property(const char* name, G getter, S setter)
    {
        ReadOnly(name, std::move(getter));
        ZLuaPushFunction(mState, std::move(setter), name);
        ZLuaDetail::SetRecordEntry(mState, ZLuaTypeOf<T>(), 3, name);
        return *this;
    }
    template <typename G>
    ZLuaClass& ReadOnly(const char* name, G getter)
    {
        ZLuaPushFunction(mState, std::move(getter), name);
        ZLuaDetail::SetRecordEntry(mState, ZLuaTypeOf<T>(), 2, name);
        // A read-only entry among the setters makes an assignment fail with a clear message.
        lua_pushboolean(mState, 0);
        ZLuaDetail::SetRecordEntry(mState, ZLuaTypeOf<T>(), 3, name);
        ZLuaDetail::RefreshIndex(mState, ZLuaTypeOf<T>());
        return *this;
    }

    // A metamethod of the objects ("__eq", "__add", "__call", "__tostring", ...).
    template <typename F>
    ZLuaClass& Meta(const char* name, F f)
    {
        ZLuaPushFunction(mState, std::move(f), name);
        ZLuaDetail::SetRecordEntry(mState, ZLuaTypeOf<T>(), 4, name);
        return *this;
    }
    // Called as f(self, key) for a key that names no member.
    template <typename F>
    ZLuaClass& IndexFallback(F f)
    {
        ZLuaPushFunction(mState, std::move(f), "__index");
        ZLuaDetail::SetRecordSlot(mState, ZLuaTypeOf<T>(), 5);
        ZLuaDetail::RefreshIndex(mState, ZLuaTypeOf<T>());
        return *this;
    }
    // Called as f(self, key, value) for an assignment to a key that names no member.
    template <typename F>
    ZLuaClass& NewIndexFallback(F f)
    {
        ZLuaPushFunction(mState, std::move(f), "__newindex");
        ZLuaDetail::SetRecordSlot(mState, ZLuaTypeOf<T>(), 6);
        return *this;
    }

private:
    explicit ZLuaClass(lua_State* L) : mState(L) {}

    template <typename B>
    void AddBase()
    {
        static_assert(std::is_base_of_v<B, T>, "not a base of the class");
        auto& bases = ZLuaTypeOf<T>()->mBases;
        for (const ZLuaBaseLink& link : bases)
            if (link.mBase() == ZLuaTypeOf<B>())
                return;
        bases.push_back(ZLuaBaseLink{&ZLuaTypeOf<B>, [](void* object) -> void* {
                                         return static_cast<B*>(static_cast<T*>(object));
                                     }});
    }

    void PushClassTable()
    {
        ZLuaPushClassRecord(mState, ZLuaTypeOf<T>());
        lua_rawgeti(mState, -1, 1);
        lua_remove(mState, -2);
    }

    lua_State* mState;
};

// Adds a member function to a registered class, for code that extends a class registered elsewhere.
template <typename T, typename F>
void ZLuaAddMember(lua_State* L, const char* name, F f)
{
    ZLuaClass<T>::Extend(L).Method(name, std::move(f));
}
