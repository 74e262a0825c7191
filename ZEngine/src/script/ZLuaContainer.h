// Script classes of standard containers. Vectors (and double-ended queues): 1-based v[i] (reading out of range gives nil, writing
// one past the end appends), #v, pairs/ipairs, and the methods add, insert, erase, clear, size, empty,
// find, get and set, all bounds-checked. String-keyed maps: m[key] (assigning nil erases), #m, pairs.
// A copy of a container of engine objects watches each element: one whose object has gone reads as
// "object has been destroyed", and is refused when the copy is passed on.
#pragma once

#include "script/ZLuaStack.h"

#include <algorithm>
#include <string>

namespace ZLuaDetail
{
// The reference points at the container itself, not at a copy, so edits made through it are seen
// by the script. A missing or foreign first argument, as in a method called with a dot instead of
// a colon, ends in the error.
template <typename C>
C& Self(lua_State* L)
{
    C* container = GetInstance<C>(L, 1);
    if (!container)
        throw ZLuaError("bad argument #1 (" + ZLuaTypeOf<C>()->GetName() + " expected, got " + ZLuaTypeNameAt(L, 1) + ")");
    return *container;
}

// Check runs before Get, so Get sees only values that passed for T. `index` is the stack slot that
// is read, while `argument` is just the number printed in the message.
template <typename T>
T CheckedElement(lua_State* L, int index, int argument, const char* function)
{
    if (!ZLuaStack<T>::Check(L, index))
        throw ZLuaError(ZLuaBadArgument(L, argument, function, ZLuaStack<T>::Expected()));
    return ZLuaStack<T>::Get(L, index);
}

// Turns a script's 1-based index into a 0-based one. `extra` widens the upper end: with three
// elements, extra 0 accepts 1 to 3 and extra 1 accepts 1 to 4, giving 0 to 3. Testing for below 1
// first keeps 0 from wrapping round to a huge size_t in the subtraction.
template <typename V>
size_t CheckedIndex(lua_State* L, const V& vector, int index, size_t extra, const char* function)
{
    int isInteger = 0;
    lua_Integer position = lua_tointegerx(L, index, &isInteger);
    if (!isInteger || position < 1 || static_cast<size_t>(position) > vector.size() + extra)
        throw ZLuaError(std::string(function) + ": index out of range");
    return static_cast<size_t>(position - 1);
}


// Engine objects as elements: pointers to classes.
template <typename C>
struct ElementType
{
    using Type = typename C::value_type;
};
// A map's value_type is a key and value pair, so this more constrained form picks the mapped type
// instead.
template <typename C>
    requires requires { typename C::mapped_type; }
struct ElementType<C>
{
    using Type = typename C::mapped_type;
};
template <typename C>
using ElementOf = typename ElementType<C>::Type;
// True for a vector or map of class pointers. It is false for numbers, strings and objects held by
// value, for which the watch code below is compiled out.
template <typename C>
constexpr bool kWatchesElements = std::is_pointer_v<ElementOf<C>> && std::is_class_v<std::remove_pointer_t<ElementOf<C>>>;

// The watch on one element; it speaks only for the element it was made for, so a slot the engine
// rewrote underneath is never judged by another object's death.
struct ElementWatch
{
    // Kept for comparing addresses in IsGone; it is not dereferenced there, so it may outlive the
    // object.
    const void* mElement = nullptr;
    ZLuaWatch mWatch;
};

// The const is cast away only to build the watch, whose type is looked up from the bare class
// without pointer or const.
template <typename E>
ElementWatch WatchOf(E element)
{
    using U = std::remove_cv_t<std::remove_pointer_t<E>>;
    return ElementWatch{element, ZLuaWatch(const_cast<U*>(element), ZLuaTypeOf<U>())};
}

// A script's copy of a container of engine objects, with a watch per element (by position, or by key).
template <typename C>
struct WatchedCopy : C
{
    // Maps keep watches by key, because their entries have no position; sequences keep them in a
    // vector parallel to the elements.
    static constexpr bool kKeyed = requires { typename C::mapped_type; };
    using Watches = std::conditional_t<kKeyed, std::unordered_map<std::string, ElementWatch>, std::vector<ElementWatch>>;

    // The items are moved into the base first and the watches are then made from the base, since
    // `items` has been emptied by the move.
    explicit WatchedCopy(C items) : C(std::move(items))
    {
        for (const auto& element : static_cast<C&>(*this))
        {
            if constexpr (kKeyed)
                mWatches.emplace(element.first, WatchOf(element.second));
            else
                mWatches.push_back(WatchOf(element));
        }
    }
    // Runs the destructor without freeing memory, because PushWatchedCopy builds the object in
    // place. Its address also serves as the mark by which WatchesAt recognises a watched copy, so
    // another destroy function there would hide the watches.
    static void Destroy(void* object) { static_cast<WatchedCopy*>(static_cast<C*>(object))->~WatchedCopy(); }

    Watches mWatches;
};

// The watches of the container at `index` when it is such a copy, else null.
template <typename C>
auto* WatchesAt(lua_State* L, int index)
{
    using Watches = typename WatchedCopy<C>::Watches;
    // The null still has the Watches type, so callers can use the result in the same way for
    // containers of plain values.
    if constexpr (!kWatchesElements<C>)
        return static_cast<Watches*>(nullptr);
    else
    {
        // The downcast below is valid only for a block made by PushWatchedCopy, and the match on
        // mDestroy proves that. A container owned by the engine, or an owned one without watches,
        // gives null.
        ZLuaObjectBlock* block = ZLuaGetBlock(L, index);
        if (!block || block->mKind != ZLuaBlockKind::Owned || block->mDestroy != &WatchedCopy<C>::Destroy || !block->mObject)
            return static_cast<Watches*>(nullptr);
        return &static_cast<WatchedCopy<C>*>(static_cast<C*>(block->mObject))->mWatches;
    }
}

template <typename C>
void PushWatchedCopy(lua_State* L, C value)
{
    // Space is reserved for the whole WatchedCopy, watches included, although the script type is
    // that of the plain container C.
    void* payload = ZLuaNewOwned(L, ZLuaTypeOf<C>(), sizeof(WatchedCopy<C>));
    auto* copy = new (payload) WatchedCopy<C>(std::move(value));
    auto* block = static_cast<ZLuaObjectBlock*>(lua_touserdata(L, -1));
    // mObject holds the address of the C part, which is what WatchesAt and Destroy cast back from.
    // mDestroy is set after construction, so this destructor cannot run on a half-built copy.
    block->mObject = static_cast<C*>(copy);
    block->mDestroy = &WatchedCopy<C>::Destroy;
}

// No watches, or a position past the last one, gives null, which IsGone takes as not gone.
inline const ElementWatch* WatchIn(const std::vector<ElementWatch>* watches, size_t position)
{
    return watches && position < watches->size() ? &(*watches)[position] : nullptr;
}
inline const ElementWatch* WatchIn(const std::unordered_map<std::string, ElementWatch>* watches, const std::string& key)
{
    if (!watches)
        return nullptr;
    auto found = watches->find(key);
    return found == watches->end() ? nullptr : &found->second;
}

// The stored address must still equal the element before the watch is believed. If the slot was
// changed from A to B without updating the watch, A's death does not make B unreadable.
template <typename E>
bool IsGone(const ElementWatch* watch, const E& element)
{
    if constexpr (std::is_pointer_v<E>)
        return watch && watch->mElement == element && watch->mWatch.IsGone();
    else
        return false;
}

// Reports by throwing, so callers check before they push or copy the element.
template <typename E>
void RequireAlive(const ElementWatch* watch, const E& element)
{
    if (IsGone(watch, element))
        throw ZLuaError("object has been destroyed");
}

// Raises when an element of the copy at `index` has gone: it is passed on only whole.
template <typename C>
void RequireAllAlive(lua_State* L, int index, const C& items)
{
    // Only a watched copy can fail here; for other containers the lookup gives null and nothing is
    // checked.
    const auto* watches = WatchesAt<C>(L, index);
    if (!watches)
        return;
    if constexpr (WatchedCopy<C>::kKeyed)
    {
        for (const auto& [key, value] : items)
            RequireAlive(WatchIn(watches, key), value);
    }
    else
    {
        for (size_t i = 0; i < items.size(); ++i)
            RequireAlive(WatchIn(watches, i), items[i]);
    }
}

// In a watched copy the vector and its watches are parallel, so each method that changes one must
// make the same change to the other. Otherwise later elements would be paired with the wrong
// watch.
template <typename V>
struct VectorClass
{
    using T = typename V::value_type;

    // Element `position` (in range), or a Lua error when its object has gone.
    static void PushElement(lua_State* L, const V& vector, size_t position)
    {
        RequireAlive(WatchIn(WatchesAt<V>(L, 1), position), vector[position]);
        ZLuaStack<T>::Push(L, vector[position]);
    }
    // Keeps the watches in step with one write or insertion. Overwriting position 1 replaces watch
    // 1; inserting there moves the old watches 1 and 2 to 2 and 3. The position is clamped to the
    // number of watches, so a shorter list grows at its end rather than being indexed out of
    // bounds.
    static void Watched(lua_State* L, size_t position, const T& element, bool inserted)
    {
        if constexpr (kWatchesElements<V>)
        {
            auto* watches = WatchesAt<V>(L, 1);
            if (!watches)
                return;
            if (!inserted && position < watches->size())
                (*watches)[position] = WatchOf(element);
            else
                watches->insert(watches->begin() + static_cast<std::ptrdiff_t>(std::min(position, watches->size())),
                                WatchOf(element));
        }
    }

    static int Index(lua_State* L)
    {
        return Guarded(L, [L] {
            V& vector = Self<V>(L);
            // Only real numbers are positions; a string such as "2" goes to the method lookup
            // below.
            if (lua_type(L, 2) == LUA_TNUMBER)
            {
                int isInteger = 0;
                // A float with a whole value counts as an integer: v[2.0] reads the second element
                // and v[1.5] gives nil.
                lua_Integer position = lua_tointegerx(L, 2, &isInteger);
                if (isInteger && position >= 1 && static_cast<size_t>(position) <= vector.size())
                    PushElement(L, vector, static_cast<size_t>(position - 1));
                else
                    lua_pushnil(L);
                return 1;
            }
            // Upvalue 1 is the method table bound in Register, so v.add resolves here. An unknown
            // name gives nil.
            lua_pushvalue(L, 2);
            lua_rawget(L, lua_upvalueindex(1));
            return 1;
        });
    }
    // Serves both v[i] = x and v:set(i, x), as both pass container, index and value in the same
    // order.
    static int NewIndex(lua_State* L)
    {
        return Guarded(L, [L] {
            V& vector = Self<V>(L);
            size_t position = CheckedIndex(L, vector, 2, 1, "set");
            T value = CheckedElement<T>(L, 3, 3, "set");
            // Decided before the vector changes. With three elements, v[4] = x gives position 3,
            // equal to the size, and appends; v[5] = x has already been refused by CheckedIndex.
            const bool appended = position == vector.size();
            Watched(L, position, value, appended);
            if (appended)
                vector.push_back(std::move(value));
            else
                vector[position] = std::move(value);
            return 0;
        });
    }
    static int Length(lua_State* L)
    {
        return Guarded(L, [L] {
            lua_pushinteger(L, static_cast<lua_Integer>(Self<V>(L).size()));
            return 1;
        });
    }
    // Stateless iterator: the last 1-based index handed out is also the 0-based position of the
    // next element. After key 2 it returns 3 and vector[2]. The size is read anew at each step, so
    // elements appended during a loop are visited too.
    static int Next(lua_State* L)
    {
        return Guarded(L, [L] {
            V& vector = Self<V>(L);
            lua_Integer position = lua_isnil(L, 2) ? 0 : lua_tointeger(L, 2);
            // Returning no values gives the loop a nil key, which ends it.
            if (position < 0 || static_cast<size_t>(position) >= vector.size())
                return 0;
            lua_pushinteger(L, position + 1);
            PushElement(L, vector, static_cast<size_t>(position));
            return 2;
        });
    }
    // Hands the loop Next, the container as its state and nil as the first key, which Next reads
    // as position 0.
    static int Pairs(lua_State* L)
    {
        lua_pushcfunction(L, Next);
        lua_pushvalue(L, 1);
        lua_pushnil(L);
        return 3;
    }
    static int Add(lua_State* L)
    {
        return Guarded(L, [L] {
            V& vector = Self<V>(L);
            T value = CheckedElement<T>(L, 2, 2, "add");
            // Must come before push_back: the size is still the position the new element will
            // take.
            Watched(L, vector.size(), value, true);
            vector.push_back(std::move(value));
            return 0;
        });
    }
    static int Insert(lua_State* L)
    {
        return Guarded(L, [L] {
            V& vector = Self<V>(L);
            // One past the end is allowed, so in a vector of three, insert(4, x) puts x at end().
            size_t position = CheckedIndex(L, vector, 2, 1, "insert");
            T value = CheckedElement<T>(L, 3, 3, "insert");
            Watched(L, position, value, true);
            vector.insert(vector.begin() + static_cast<std::ptrdiff_t>(position), std::move(value));
            return 0;
        });
    }
    static int Erase(lua_State* L)
    {
        return Guarded(L, [L] {
            V& vector = Self<V>(L);
            // No extra position here, because end() cannot be erased.
            size_t position = CheckedIndex(L, vector, 2, 0, "erase");
            if (auto* watches = WatchesAt<V>(L, 1); watches && position < watches->size())
                watches->erase(watches->begin() + static_cast<std::ptrdiff_t>(position));
            vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(position));
            return 0;
        });
    }
    static int Clear(lua_State* L)
    {
        return Guarded(L, [L] {
            Self<V>(L).clear();
            // Watches left behind would be paired by position with elements added later.
            if (auto* watches = WatchesAt<V>(L, 1))
                watches->clear();
            return 0;
        });
    }
    static int Empty(lua_State* L)
    {
        return Guarded(L, [L] {
            lua_pushboolean(L, Self<V>(L).empty());
            return 1;
        });
    }
    // Unlike v[i], an index out of range raises an error instead of giving nil.
    static int Get(lua_State* L)
    {
        return Guarded(L, [L] {
            V& vector = Self<V>(L);
            PushElement(L, vector, CheckedIndex(L, vector, 2, 0, "get"));
            return 1;
        });
    }
    static int Find(lua_State* L)
    {
        return Guarded(L, [L] {
            V& vector = Self<V>(L);
            // Element types without == still compile, and find then gives nil.
            if constexpr (requires(const T& a, const T& b) { a == b; })
            {
                // A value of the wrong type cannot be in the vector, so it gives nil rather than
                // an error.
                if (ZLuaStack<T>::Check(L, 2))
                {
                    T value = ZLuaStack<T>::Get(L, 2);
                    const auto* watches = WatchesAt<V>(L, 1);
                    for (size_t i = 0; i < vector.size(); ++i)
                    {
                        // A gone element's address may have been reused by the object looked for.
                        if (vector[i] == value && !IsGone(WatchIn(watches, i), vector[i]))
                        {
                            // The first match wins, as a 1-based index that can be passed straight
                            // to get or erase.
                            lua_pushinteger(L, static_cast<lua_Integer>(i) + 1);
                            return 1;
                        }
                    }
                }
            }
            lua_pushnil(L);
            return 1;
        });
    }

    static void Register(lua_State* L)
    {
        // Record slot 1 holds the methods, the metatable's __index resolves numbers first.
        ZLuaPushClassRecord(L, ZLuaTypeOf<V>());
        // The stack now holds the class record with the method table above it.
        lua_rawgeti(L, -1, 1);
        const luaL_Reg methods[] = {{"add", Add}, {"insert", Insert}, {"erase", Erase}, {"clear", Clear},
                                    {"size", Length}, {"empty", Empty}, {"find", Find}, {"get", Get},
                                    {"set", NewIndex}, {nullptr, nullptr}};
        luaL_setfuncs(L, methods, 0);
        // Slot 4 is the metatable of the objects. It lands above the methods, so the next line's
        // -2 is the method table, which becomes upvalue 1 of Index.
        lua_rawgeti(L, -2, 4);
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, Index, 1);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, NewIndex);
        lua_setfield(L, -2, "__newindex");
        lua_pushcfunction(L, Length);
        lua_setfield(L, -2, "__len");
        lua_pushcfunction(L, Pairs);
        lua_setfield(L, -2, "__pairs");
        lua_pop(L, 3);
    }
};

// Maps have no script methods: each string key is looked up as an entry, so names such as "size"
// or "clear" remain usable as keys.
template <typename M>
struct MapClass
{
    using T = typename M::mapped_type;

    // An entry's value, or a Lua error when its object has gone.
    static void PushEntry(lua_State* L, const std::string& key, const T& value)
    {
        RequireAlive(WatchIn(WatchesAt<M>(L, 1), key), value);
        ZLuaStack<T>::Push(L, value);
    }

    static int Index(lua_State* L)
    {
        return Guarded(L, [L] {
            M& map = Self<M>(L);
            // Other key types are not converted: m[1] gives nil even when there is an entry "1".
            if (lua_type(L, 2) != LUA_TSTRING)
                return lua_pushnil(L), 1;
            auto it = map.find(ZLuaStack<std::string>::Get(L, 2));
            if (it == map.end())
                lua_pushnil(L);
            else
                PushEntry(L, it->first, it->second);
            return 1;
        });
    }
    static int NewIndex(lua_State* L)
    {
        return Guarded(L, [L] {
            M& map = Self<M>(L);
            std::string key = CheckedElement<std::string>(L, 2, 2, "set");
            auto* watches = WatchesAt<M>(L, 1);
            // Nil is handled before the value check, so it erases whatever T is. Erasing an absent
            // key does nothing.
            if (lua_isnil(L, 3))
            {
                map.erase(key);
                if (watches)
                    watches->erase(key);
                return 0;
            }
            // Checked before anything is stored, so a value of the wrong type leaves the entry and
            // its watch as they were.
            T value = CheckedElement<T>(L, 3, 3, "set");
            if constexpr (kWatchesElements<M>)
                if (watches)
                    (*watches)[key] = WatchOf(value);
            map[key] = std::move(value);
            return 0;
        });
    }
    static int Length(lua_State* L)
    {
        return Guarded(L, [L] {
            lua_pushinteger(L, static_cast<lua_Integer>(Self<M>(L).size()));
            return 1;
        });
    }
    // Iteration walks a snapshot of the keys (upvalue), so assignments during a loop are safe.
    static int Next(lua_State* L)
    {
        return Guarded(L, [L] {
            M& map = Self<M>(L);
            // The closure holds the key list in upvalue 1, which keeps it alive for the loop. The
            // next position is in upvalue 2, so the key Lua passes back is not used.
            auto* keys = static_cast<std::vector<std::string>*>(ZLuaGetBlock(L, lua_upvalueindex(1))->mObject);
            lua_Integer position = lua_tointeger(L, lua_upvalueindex(2));
            while (static_cast<size_t>(position) < keys->size())
            {
                const std::string& key = (*keys)[static_cast<size_t>(position++)];
                // A key erased since the snapshot is skipped. With keys a, b, c and b erased after
                // the first step, the second call starts at 1, passes over b, returns c and stores
                // 3. Keys added meanwhile are not visited.
                auto it = map.find(key);
                if (it == map.end())
                    continue;
                // `position` has already moved on, so the stored number is the next one to read.
                lua_pushinteger(L, position);
                lua_replace(L, lua_upvalueindex(2));
                ZLuaStack<std::string>::Push(L, key);
                PushEntry(L, key, it->second);
                return 2;
            }
            return 0;
        });
    }
    static int Pairs(lua_State* L)
    {
        return Guarded(L, [L] {
            M& map = Self<M>(L);
            std::vector<std::string> keys;
            for (const auto& entry : map)
                keys.push_back(entry.first);
            // The key list and then the 0 are pushed in the order in which Next reads its two
            // upvalues; lua_pushcclosure pops both.
            PushCopy(L, std::move(keys));
            lua_pushinteger(L, 0);
            lua_pushcclosure(L, Next, 2);
            lua_pushvalue(L, 1);
            lua_pushnil(L);
            return 3;
        });
    }
    static void Register(lua_State* L)
    {
        ZLuaPushClassRecord(L, ZLuaTypeOf<M>());
        // Only the metatable is filled in; the method slot is left alone, as Index does not
        // consult it.
        lua_rawgeti(L, -1, 4);
        lua_pushcfunction(L, Index);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, NewIndex);
        lua_setfield(L, -2, "__newindex");
        lua_pushcfunction(L, Length);
        lua_setfield(L, -2, "__len");
        lua_pushcfunction(L, Pairs);
        lua_setfield(L, -2, "__pairs");
        lua_pop(L, 2);
    }
};

// Left undefined, so a container without a specialisation below fails to compile instead of
// getting a wrong class.
template <typename C>
struct ContainerTraits;
template <typename T>
struct ContainerTraits<std::vector<T>>
{
    using Class = VectorClass<std::vector<T>>;
    static const char* Prefix() { return "vector<"; }
};
// Double-ended queues behave as vectors do.
template <typename T>
struct ContainerTraits<std::deque<T>>
{
    using Class = VectorClass<std::deque<T>>;
    static const char* Prefix() { return "deque<"; }
};
template <typename T>
struct ContainerTraits<std::map<std::string, T>>
{
    using Class = MapClass<std::map<std::string, T>>;
    static const char* Prefix() { return "map<string, "; }
};
template <typename T>
struct ContainerTraits<std::unordered_map<std::string, T>>
{
    using Class = MapClass<std::unordered_map<std::string, T>>;
    static const char* Prefix() { return "unordered_map<string, "; }
};
} // namespace ZLuaDetail

// Registers the class on first need in a given state; later calls find the record and return at
// once, so it can run on every push.
template <typename C>
void ZLuaEnsureContainerClass(lua_State* L)
{
    ZLuaTypeInfo* type = ZLuaTypeOf<C>();
    if (ZLuaPushClassRecord(L, type))
    {
        // Only a record that was found has to be popped.
        lua_pop(L, 1);
        return;
    }
    using Element = std::remove_pointer_t<typename C::value_type>;
    // The name is prefix, element type and closing bracket, which is why the prefixes end open. It
    // shows up in messages such as the one from Self.
    std::string name = ZLuaDetail::ContainerTraits<C>::Prefix();
    if constexpr (requires { typename C::mapped_type; })
        name += ZLuaStack<typename C::mapped_type>::Expected();
    else
        name += ZLuaStack<typename C::value_type>::Expected();
    name += ">";
    (void)sizeof(Element*);
    // Must precede Register, which opens the class record and fills in its tables.
    ZLuaRegisterClass(L, type, name.c_str(), false);
    ZLuaDetail::ContainerTraits<C>::Class::Register(L);
}

template <typename C>
void ZLuaContainerStack<C>::Push(lua_State* L, C&& value)
{
    // The class has to exist before the value is pushed as an instance of it.
    ZLuaEnsureContainerClass<C>(L);
    if constexpr (ZLuaDetail::kWatchesElements<C>)
        ZLuaDetail::PushWatchedCopy(L, std::move(value));
    else
        ZLuaDetail::PushCopy(L, std::move(value));
}

// Accepts either a container object or a plain Lua table, and returns a separate C in both cases,
// so later changes on one side do not reach the other.
template <typename C>
C ZLuaContainerStack<C>::Get(lua_State* L, int index)
{
    if (!lua_istable(L, index))
    {
        const C& items = *ZLuaDetail::GetInstance<C>(L, index);
        // Checked before the copy is made, since a plain C carries no watches to reveal a dead
        // pointer later.
        ZLuaDetail::RequireAllAlive(L, index, items);
        return items;
    }
    C result;
    // A relative index such as -1 would name a different slot once keys and values are pushed
    // below.
    int absolute = lua_absindex(L, index);
    if constexpr (requires { typename C::mapped_type; })
    {
        using T = typename C::mapped_type;
        lua_pushnil(L);
        while (lua_next(L, absolute))
        {
            // Entries with another key type or an unfit value are skipped without an error, unlike
            // in the sequence branch. The type test also keeps a number key from being converted
            // to a string in place, which would confuse lua_next.
            if (lua_type(L, -2) == LUA_TSTRING && ZLuaStack<T>::Check(L, -1))
                result[ZLuaStack<std::string>::Get(L, -2)] = ZLuaStack<T>::Get(L, -1);
            // Pops the value but leaves the key, from which lua_next continues.
            lua_pop(L, 1);
        }
    }
    else
    {
        using T = typename C::value_type;
        // The raw length ignores any __len, and entries with non-sequence keys are not looked at.
        lua_Integer length = static_cast<lua_Integer>(lua_rawlen(L, absolute));
        for (lua_Integer i = 1; i <= length; ++i)
        {
            lua_rawgeti(L, absolute, i);
            if (!ZLuaStack<T>::Check(L, -1))
            {
                // The type name is taken while the value is still on the stack. The whole
                // conversion fails at the first bad element, and the message counts from 1 as the
                // script does.
                std::string got = ZLuaTypeNameAt(L, -1);
                lua_pop(L, 1);
                throw ZLuaError("table element " + std::to_string(i) + ": " + ZLuaStack<T>::Expected() + " expected, got " + got);
            }
            result.push_back(ZLuaStack<T>::Get(L, -1));
            lua_pop(L, 1);
        }
    }
    return result;
}
