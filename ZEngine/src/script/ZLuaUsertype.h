// Script classes of the binding layer: one type record per C++ type (identity is the C++ type, not the
// script table, so a class may be registered again and bases may be registered later), and the block
// layout of every object userdata.
//
// Every userdata block starts with the pointer to the C++ object. A reference block holds a pointer to
// an engine object without owning it; an owned block holds its object inline (a copy, or an object made
// by "new") and destroys it when collected. A reference to a ZObject also holds a weak handle, so a
// script that outlives the object gets "object has been destroyed" instead of a dangling pointer.
#pragma once

#include "core/ZObject.h"

#include <lua5.3/lua.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

struct ZLuaTypeInfo;
struct ZLuaWeakHandle;

struct ZLuaBaseLink
{
    ZLuaTypeInfo* (*mBase)();
    void* (*mCast)(void*); // derived object → base sub-object
};

struct ZLuaTypeInfo
{
    std::string mCppName;
    std::string mName; // the script name, once registered
    std::vector<ZLuaBaseLink> mBases;
    // Adjusts a pointer to this type to its ZObject sub-object (null when the type is not a ZObject).
    void* (*mToObject)(void*) = nullptr;
    // The reverse, checked against the object's real type: the object as this type, or null when its
    // class is not this type nor one derived from it (null when the type is not a ZObject).
    void* (*mFromObject)(ZObject*) = nullptr;
    // A plain class whose objects report their death (gPlainObjectDestroyedHook): references to them
    // hold a weak handle too.
    bool mReportsDestruction = false;

    bool IsRegistered() const { return !mName.empty(); }
    const std::string& GetName() const { return mName.empty() ? mCppName : mName; }
};

template <typename T>
ZLuaTypeInfo* ZLuaTypeOf()
{
    using U = std::remove_cv_t<T>;
    static ZLuaTypeInfo info = [] {
        ZLuaTypeInfo made;
        made.mCppName = typeid(U).name();
        if constexpr (std::is_base_of_v<ZObject, U>)
        {
            made.mToObject = [](void* object) -> void* { return static_cast<ZObject*>(static_cast<U*>(object)); };
            made.mFromObject = [](ZObject* object) -> void* { return dynamic_cast<U*>(object); };
        }
        return made;
    }();
    return &info;
}

enum class ZLuaBlockKind : uint8_t
{
    Reference,
    Owned,
};

struct ZLuaObjectBlock
{
    void* mObject; // first: code that sees only the block reads the object from here
    ZLuaTypeInfo* mType;
    uint32_t mMagic;
    ZLuaBlockKind mKind;
    void (*mDestroy)(void* object); // owned blocks: runs the destructor (or releases the reference)
    ZLuaWeakHandle* mWeak;         // references to ZObjects: cleared when the object dies

    static constexpr uint32_t kMagic = 0x5A4C5541u;
    static constexpr size_t PayloadOffset() { return (sizeof(ZLuaObjectBlock) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t); }
};

// The block at `index` when it is one of ours, else null.
ZLuaObjectBlock* ZLuaGetBlock(lua_State* L, int index);
// The object of a block adjusted to `target`, or null when the object is not a `target`. The script
// types' base casts are tried first; an engine object whose real class derives from `target` is
// accepted too, so a script class that declares fewer bases than its C++ class (or a reference typed
// as a base, such as a component from GetComponent) still reaches functions that expect the class.
// Raises nothing; a destroyed object also gives null.
void* ZLuaCastBlock(const ZLuaObjectBlock* block, const ZLuaTypeInfo* target);
bool ZLuaIsDerived(const ZLuaTypeInfo* type, const ZLuaTypeInfo* base);
// Whether the block's object can be read as `target` (ZLuaCastBlock would give it). A destroyed
// object matches its script type and the bases that type declares.
bool ZLuaBlockIsA(const ZLuaObjectBlock* block, const ZLuaTypeInfo* target);
// True when the block is a reference to an engine object that has been destroyed.
bool ZLuaIsDestroyed(const ZLuaObjectBlock* block);

// Pushes a reference to `object` typed as `type` (nil for null).
void ZLuaPushReference(lua_State* L, void* object, ZLuaTypeInfo* type);
// Pushes a new owned block for `type` and returns its payload of `size` bytes, which the caller
// constructs before setting the block's mDestroy.
void* ZLuaNewOwned(lua_State* L, ZLuaTypeInfo* type, size_t size);
// Sets the metatable of the class (or the generic one) on the userdata on top of the stack.
void ZLuaSetClassMetatable(lua_State* L, ZLuaTypeInfo* type);

// Per-state class records, kept in the registry: [1] class table, [2] getters, [3] setters, [4] metatable.
// Pushes the record of `type`; nil when the class is not registered in this state.
bool ZLuaPushClassRecord(lua_State* L, const ZLuaTypeInfo* type);
// Creates (or replaces) the record of `type` under the global `name`; leaves the stack unchanged.
void ZLuaRegisterClass(lua_State* L, ZLuaTypeInfo* type, const char* name, bool setGlobal = true);

// References scripts hold on engine objects. "Reference" from a script takes one and counts it; a
// script's "Dereference" may drop only a reference it took (or the one an object made by "new" holds),
// and raises a Lua error for any other (the engine's own references stay whole).
ZObject* ZLuaTakeReference(ZObject* object);
// Drops one of the script's references to `object` (the value at `index` is the script's handle).
void ZLuaDropReference(lua_State* L, int index, ZObject* object);
// Moves one of the script's references to the caller, who releases it later (a deferred release);
// false, changing nothing, when the script holds none.
bool ZLuaClaimReference(lua_State* L, int index, ZObject* object);

// The weak handles of engine objects. ZLuaObjectDestroyed is called as an object dies; references held
// by scripts then report "object has been destroyed".
void ZLuaObjectDestroyed(void* object);

// The same weak handle for what keeps an object outside a userdata block (an element of a container
// copy handed to a script): it reads as gone once the object dies. An object of a type that reports no
// death gets an empty watch, which never reads as gone.
class ZLuaWatch
{
public:
    ZLuaWatch() = default;
    ZLuaWatch(void* object, const ZLuaTypeInfo* type);
    ZLuaWatch(const ZLuaWatch& other);
    ZLuaWatch(ZLuaWatch&& other) noexcept;
    ZLuaWatch& operator=(ZLuaWatch other) noexcept;
    ~ZLuaWatch();

    bool IsGone() const;

private:
    ZLuaWeakHandle* mHandle = nullptr;
};
