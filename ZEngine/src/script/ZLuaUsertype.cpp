/*
 * Binds C++ objects to Lua userdata: a block names its object and type, and a registry table in
 * each state maps a type to its record of class, getters, setters and metatable. Member access
 * goes through Index and NewIndex, which search the class, then its bases, then a fallback.
 * References to one engine object share a counted weak handle; ZLuaObjectDestroyed clears it,
 * after which those blocks read as destroyed and casts give null. The handles and the counts of
 * script references are shared by all states in the process.
 */
#include "script/ZLuaUsertype.h"

#include "script/ZLuaError.h"

#include <cstdio>
#include <new>
#include <utility>
#include <unordered_map>

// Shared by the blocks and watches on one object, and may outlive it. With two holders mBlocks is
// 2; the second release deletes the handle.
struct ZLuaWeakHandle
{
    void* mObject; // null once the object has died
    int mBlocks;   // userdata blocks that share this handle
};

namespace
{
// The handle of a block whose __gc has run (by the collector, or by the host calling it): the block then
// reads as a destroyed object, whatever became of the object.
ZLuaWeakHandle* CollectedHandle()
{
    // Not in LiveHandles and never freed: ReleaseHandle recognises it by address.
    static ZLuaWeakHandle handle{nullptr, 1};
    return &handle;
}

// References scripts took with "Reference" (per object), which are the only ones "Dereference" may drop.
std::unordered_map<void*, int>& ScriptReferences()
{
    // Never deleted, so objects that die during program exit can still be looked up; LiveHandles
    // does the same.
    static auto* counts = new std::unordered_map<void*, int>();
    return *counts;
}

const char* const kClassesKey = "zlua.classes";
const char* const kGenericMetaKey = "zlua.generic";

std::unordered_map<void*, ZLuaWeakHandle*>& LiveHandles()
{
    static auto* handles = new std::unordered_map<void*, ZLuaWeakHandle*>();
    return *handles;
}

ZLuaWeakHandle* AcquireHandle(void* object)
{
    auto& handles = LiveHandles();
    auto it = handles.find(object);
    if (it == handles.end())
        it = handles.emplace(object, new ZLuaWeakHandle{object, 0}).first;
    ++it->second->mBlocks;
    return it->second;
}

// The handle of a reference to `object`: null for a type whose objects report no death.
ZLuaWeakHandle* HandleFor(void* object, const ZLuaTypeInfo* type)
{
    // Keyed by the ZObject address, so references typed as different bases of one object find the
    // same handle.
    if (type->mToObject)
        return AcquireHandle(type->mToObject(object));
    if (type->mReportsDestruction)
        return AcquireHandle(object);
    return nullptr;
}

void ReleaseHandle(ZLuaWeakHandle* handle)
{
    if (handle == CollectedHandle())
        return;
    if (--handle->mBlocks > 0)
        return;
    // A dead object's entry is already gone, and its address may now belong to a new object whose
    // entry must stay.
    if (handle->mObject)
        LiveHandles().erase(handle->mObject);
    delete handle;
}

// Calls the first function found in `slot` (5 for reads, 6 for writes), the class before its
// bases, depth first. Returns 1 with one result pushed, or -1 with the stack as it was. Indices 1
// to argCount must still hold the metamethod's arguments.
int CallFallback(lua_State* L, const ZLuaTypeInfo* type, int slot, int argCount, int depth = 0)
{
    if (depth > 32 || !ZLuaPushClassRecord(L, type))
        return -1;
    lua_rawgeti(L, -1, slot);
    lua_remove(L, -2);
    if (lua_isfunction(L, -1))
    {
        for (int i = 1; i <= argCount; ++i)
            lua_pushvalue(L, i);
        lua_call(L, argCount, 1);
        return 1;
    }
    lua_pop(L, 1);
    for (const ZLuaBaseLink& link : type->mBases)
    {
        int result = CallFallback(L, link.mBase(), slot, argCount, depth + 1);
        if (result >= 0)
            return result;
    }
    return -1;
}

// A hit leaves the record, the slot table and the value on the stack for Lookup to trim; a miss
// pops all three. An unregistered class ends its branch, so its bases are not searched.
int LookupIn(lua_State* L, const ZLuaTypeInfo* type, int slot)
{
    if (!ZLuaPushClassRecord(L, type))
        return 0;
    lua_rawgeti(L, -1, slot);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 3);
    for (const ZLuaBaseLink& link : type->mBases)
        if (LookupIn(L, link.mBase(), slot))
            return 1;
    return 0;
}

// Finds `key` (index 2) in slot `slot` of the class chain; leaves exactly the found value on top.
bool Lookup(lua_State* L, const ZLuaTypeInfo* type, int slot)
{
    int top = lua_gettop(L);
    if (!LookupIn(L, type, slot))
    {
        lua_settop(L, top);
        return false;
    }
    // The value replaces the record: with top 2 it lands at index 3, and the slot table above it
    // is cut off.
    lua_replace(L, top + 1);
    lua_settop(L, top + 1);
    return true;
}

// __index of class objects. Upvalues: class table, getters, type record, then two kept by RefreshIndex
// (which runs whenever getters or a fallback are added): the class's own fallback when it is a plain C
// function, which is then called in place, and whether the class has getters at all.
int Index(lua_State* L)
{
    // The class's own methods win over its own getters, and both win over the bases.
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL)
        return 1;
    lua_pop(L, 1);
    if (lua_toboolean(L, lua_upvalueindex(5)))
    {
        lua_pushvalue(L, 2);
        if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL)
        {
            lua_pushvalue(L, 1);
            lua_call(L, 1, 1);
            return 1;
        }
        lua_pop(L, 1);
    }
    auto* type = static_cast<const ZLuaTypeInfo*>(lua_touserdata(L, lua_upvalueindex(3)));
    // Lookup reads the key from index 2, and a fallback called in place takes the whole stack as
    // its arguments, so exactly the object and key may remain.
    lua_settop(L, 2);
    for (const ZLuaBaseLink& link : type->mBases)
    {
        ZLuaTypeInfo* base = link.mBase();
        // Slot 1 holds methods and slot 2 getters. A base's whole chain is searched for a method
        // before any of its getters is tried.
        if (Lookup(L, base, 1))
            return 1;
        if (Lookup(L, base, 2))
        {
            lua_pushvalue(L, 1);
            lua_call(L, 1, 1);
            return 1;
        }
    }
    if (lua_CFunction fallback = lua_tocfunction(L, lua_upvalueindex(4)))
    {
        // As a call with the object and the key and one result: the first, or nil.
        const int results = fallback(L);
        if (results < 1)
            lua_pushnil(L);
        else if (results > 1)
            lua_pop(L, results - 1);
        return 1;
    }
    if (CallFallback(L, type, 5, 2) >= 0)
        return 1;
    lua_pushnil(L);
    return 1;
}

// __newindex of class objects. Upvalues: setters, type record.
int NewIndex(lua_State* L)
{
    auto* type = static_cast<const ZLuaTypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TNIL)
    {
        lua_pop(L, 1);
        bool found = false;
        for (const ZLuaBaseLink& link : type->mBases)
            if ((found = Lookup(L, link.mBase(), 3)))
                break;
        if (!found)
        {
            // The fallback receives object, key and value; its one result is discarded by
            // returning 0.
            if (CallFallback(L, type, 6, 3) >= 0)
                return 0;
            lua_pushfstring(L, "cannot assign the unknown member '%s' of %s", luaL_tolstring(L, 2, nullptr),
                            type->GetName().c_str());
            return lua_error(L);
        }
    }
    // A boolean in the setters table, whatever its value, marks a read-only member; otherwise the
    // entry is called with object and value.
    if (lua_isboolean(L, -1))
    {
        lua_pushfstring(L, "the member '%s' of %s is read-only", luaL_tolstring(L, 2, nullptr), type->GetName().c_str());
        return lua_error(L);
    }
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
}

// May run more than once on a block: a second run finds no object, no mDestroy and the shared
// collected handle, so it destroys and releases nothing.
int Collect(lua_State* L)
{
    ZLuaObjectBlock* block = ZLuaGetBlock(L, 1);
    if (!block)
        return 0;
    void* object = block->mObject;
    block->mObject = nullptr;
    // This test reads the weak handle, so the handle is released only afterwards. An object that
    // has already died is not destroyed again.
    if (block->mKind == ZLuaBlockKind::Owned && block->mDestroy && object && !ZLuaIsDestroyed(block))
        block->mDestroy(object);
    block->mDestroy = nullptr;
    if (block->mWeak)
        ReleaseHandle(block->mWeak);
    block->mWeak = CollectedHandle();
    return 0;
}

// Each push makes a new userdata, so equality compares object addresses. Two collected blocks are
// not equal, since both hold null.
int Equal(lua_State* L)
{
    ZLuaObjectBlock* a = ZLuaGetBlock(L, 1);
    ZLuaObjectBlock* b = ZLuaGetBlock(L, 2);
    lua_pushboolean(L, a && b && a->mObject == b->mObject && a->mObject != nullptr);
    return 1;
}

int ToString(lua_State* L)
{
    ZLuaObjectBlock* block = ZLuaGetBlock(L, 1);
    if (!block)
        return luaL_tolstring(L, 1, nullptr), 1;
    lua_pushfstring(L, "%s: %p", block->mType->GetName().c_str(), block->mObject);
    return 1;
}

// Expects the metatable on top of the stack. Lua 5.3 marks a userdata for finalization only if
// __gc is present when the metatable is set, so this must come before lua_setmetatable.
void SetCommonMetamethods(lua_State* L)
{
    lua_pushcfunction(L, Collect);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, Equal);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, ToString);
    lua_setfield(L, -2, "__tostring");
    // Scripts cannot reach the metatable (and call __gc on a live object, or replace __index).
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
}

void PushClasses(lua_State* L)
{
    if (lua_getfield(L, LUA_REGISTRYINDEX, kClassesKey) == LUA_TTABLE)
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kClassesKey);
}
} // namespace

ZLuaObjectBlock* ZLuaGetBlock(lua_State* L, int index)
{
    // The size is checked before mMagic is read, so a smaller foreign userdata is not read past
    // its end.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) < sizeof(ZLuaObjectBlock))
        return nullptr;
    auto* block = static_cast<ZLuaObjectBlock*>(lua_touserdata(L, index));
    return block->mMagic == ZLuaObjectBlock::kMagic ? block : nullptr;
}

namespace
{
// Walks the declared bases depth first and adjusts the pointer at each link, since a base
// sub-object may lie at another address. The first path to `target` wins, and the depth limit ends
// a cycle of bases.
void* CastAlong(void* object, const ZLuaTypeInfo* from, const ZLuaTypeInfo* target, int depth)
{
    if (from == target)
        return object;
    if (depth > 32)
        return nullptr;
    for (const ZLuaBaseLink& link : from->mBases)
    {
        ZLuaTypeInfo* base = link.mBase();
        if (void* result = CastAlong(link.mCast(object), base, target, depth + 1))
            return result;
    }
    return nullptr;
}
} // namespace

// Compares declared types without needing an object, so it still answers after the object has
// died.
bool ZLuaIsDerived(const ZLuaTypeInfo* type, const ZLuaTypeInfo* base)
{
    if (type == base)
        return true;
    for (const ZLuaBaseLink& link : type->mBases)
        if (ZLuaIsDerived(link.mBase(), base))
            return true;
    return false;
}

bool ZLuaIsDestroyed(const ZLuaObjectBlock* block)
{
    // A block without a weak handle never reads as destroyed.
    return block->mWeak && !block->mWeak->mObject;
}

void* ZLuaCastBlock(const ZLuaObjectBlock* block, const ZLuaTypeInfo* target)
{
    if (!block->mObject || ZLuaIsDestroyed(block))
        return nullptr;
    if (block->mType == target)
        return block->mObject;
    // Only derived-to-base moves are made; an unrelated type is refused rather than reinterpreted.
    if (void* object = CastAlong(block->mObject, block->mType, target, 0))
        return object;
    // The last attempt goes through the common ZObject base, where mFromObject's dynamic_cast
    // checks the real class and gives null on a mismatch.
    if (!block->mType->mToObject || !target->mFromObject)
        return nullptr;
    return target->mFromObject(static_cast<ZObject*>(block->mType->mToObject(block->mObject)));
}

bool ZLuaBlockIsA(const ZLuaObjectBlock* block, const ZLuaTypeInfo* target)
{
    if (ZLuaIsDestroyed(block))
        return ZLuaIsDerived(block->mType, target);
    return block->mObject && (ZLuaIsDerived(block->mType, target) || ZLuaCastBlock(block, target));
}

// On false nothing is left on the stack, which callers that index from the top rely on.
bool ZLuaPushClassRecord(lua_State* L, const ZLuaTypeInfo* type)
{
    PushClasses(L);
    // The key is the type record's address, so two types with the same script name keep separate
    // records.
    lua_rawgetp(L, -1, type);
    lua_remove(L, -2);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

// A type with no record gets one generic metatable per state, which offers finalization, equality
// and printing but no member access.
void ZLuaSetClassMetatable(lua_State* L, ZLuaTypeInfo* type)
{
    if (ZLuaPushClassRecord(L, type))
    {
        lua_rawgeti(L, -1, 4);
        lua_remove(L, -2);
    }
    else if (lua_getfield(L, LUA_REGISTRYINDEX, kGenericMetaKey) != LUA_TTABLE)
    {
        lua_pop(L, 1);
        lua_newtable(L);
        SetCommonMetamethods(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kGenericMetaKey);
    }
    lua_setmetatable(L, -2);
}

void ZLuaPushReference(lua_State* L, void* object, ZLuaTypeInfo* type)
{
    if (!object)
    {
        lua_pushnil(L);
        return;
    }
    void* memory = lua_newuserdata(L, sizeof(ZLuaObjectBlock));
    // The memory is allocated first, so a Lua allocation error comes before any handle is counted.
    // The metatable follows, so __gc meets only a filled block.
    new (memory) ZLuaObjectBlock{object, type, ZLuaObjectBlock::kMagic, ZLuaBlockKind::Reference, nullptr, HandleFor(object, type)};
    ZLuaSetClassMetatable(L, type);
}

void* ZLuaNewOwned(lua_State* L, ZLuaTypeInfo* type, size_t size)
{
    // On a common 64-bit layout the 40-byte block is rounded up to 48 for 16-byte alignment, so a
    // 12-byte payload needs 60 bytes.
    void* memory = lua_newuserdata(L, ZLuaObjectBlock::PayloadOffset() + size);
    void* payload = static_cast<char*>(memory) + ZLuaObjectBlock::PayloadOffset();
    // mDestroy is set by the caller once the payload is constructed, so a failed construction destroys nothing.
    new (memory) ZLuaObjectBlock{payload, type, ZLuaObjectBlock::kMagic, ZLuaBlockKind::Owned, nullptr, nullptr};
    ZLuaSetClassMetatable(L, type);
    return payload;
}

// The name is stored in the type and shared by all states, while the record belongs to this state.
// After a repeated registration, existing objects keep their old metatable.
void ZLuaRegisterClass(lua_State* L, ZLuaTypeInfo* type, const char* name, bool setGlobal)
{
    type->mName = name;
    PushClasses(L);
    lua_createtable(L, 6, 0); // the record
    lua_newtable(L);          // class table
    if (setGlobal)
    {
        lua_pushvalue(L, -1);
        lua_setglobal(L, name);
    }
    lua_newtable(L);          // getters
    lua_newtable(L);          // setters
    lua_newtable(L);          // metatable
    SetCommonMetamethods(L);
    lua_pushstring(L, name);
    lua_setfield(L, -2, "__name");
    // The stack holds classes, record, class, getters, setters, metatable. The first -4 copies the
    // class table; that push shifts the offsets, so the second -4 copies the getters.
    lua_pushvalue(L, -4);
    lua_pushvalue(L, -4);
    lua_pushlightuserdata(L, type);
    lua_pushnil(L);
    // While this flag is false, Index skips the class's own getters.
    lua_pushboolean(L, 0);
    lua_pushcclosure(L, Index, 5);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -2);
    lua_pushlightuserdata(L, type);
    lua_pushcclosure(L, NewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    // record = { class, getters, setters, metatable }
    lua_rawseti(L, -5, 4);
    // Each store pops its table, so the record's offset shrinks from -5 to -2.
    lua_rawseti(L, -4, 3);
    lua_rawseti(L, -3, 2);
    lua_rawseti(L, -2, 1);
    lua_rawsetp(L, -2, type);
    lua_pop(L, 1);
}

void ZLuaObjectDestroyed(void* object)
{
    // Otherwise a new object at the same address would inherit the count.
    ScriptReferences().erase(object);
    auto& handles = LiveHandles();
    auto it = handles.find(object);
    if (it == handles.end())
        return;
    // The handle is not freed here, since blocks and watches still point to it; the last of them
    // deletes it.
    it->second->mObject = nullptr;
    handles.erase(it);
}

// A null object gives an empty watch, which does not read as gone.
ZLuaWatch::ZLuaWatch(void* object, const ZLuaTypeInfo* type) : mHandle(object ? HandleFor(object, type) : nullptr)
{
}

ZLuaWatch::ZLuaWatch(const ZLuaWatch& other) : mHandle(other.mHandle)
{
    if (mHandle)
        ++mHandle->mBlocks;
}

ZLuaWatch::ZLuaWatch(ZLuaWatch&& other) noexcept : mHandle(other.mHandle)
{
    // The count moves with the handle, so the emptied source must release nothing.
    other.mHandle = nullptr;
}

// The by-value parameter holds its own count and releases the old handle as it goes, so
// self-assignment cannot free the handle.
ZLuaWatch& ZLuaWatch::operator=(ZLuaWatch other) noexcept
{
    std::swap(mHandle, other.mHandle);
    return *this;
}

ZLuaWatch::~ZLuaWatch()
{
    if (mHandle)
        ReleaseHandle(mHandle);
}

bool ZLuaWatch::IsGone() const
{
    return mHandle && !mHandle->mObject;
}

ZObject* ZLuaTakeReference(ZObject* object)
{
    if (!object)
        return nullptr;
    object->Reference();
    // Counted per object, so a reference taken through one userdata may be dropped through
    // another.
    ++ScriptReferences()[object];
    return object;
}

namespace
{
// Settles the account for one script reference, then passes the object to `release`; false means
// nothing changed. After two "Reference" calls the count is 2, so two releases use it up, and a
// third succeeds only through an owning userdata.
template <typename F>
bool ReleaseOwn(lua_State* L, int index, ZObject* object, F&& release)
{
    auto& counts = ScriptReferences();
    auto it = counts.find(object);
    if (it != counts.end())
    {
        // Updated before `release`, which may destroy the object and so erase this entry through
        // ZLuaObjectDestroyed.
        if (--it->second == 0)
            counts.erase(it);
        release(object);
        return true;
    }
    // An object the script made with "new" is held by its userdata; the script may hand that
    // reference over once, and the userdata then only refers to the object.
    ZLuaObjectBlock* block = ZLuaGetBlock(L, index);
    if (block && block->mKind == ZLuaBlockKind::Owned && block->mDestroy && block->mType->mToObject &&
        block->mObject && !ZLuaIsDestroyed(block) && block->mType->mToObject(block->mObject) == object)
    {
        // With mDestroy cleared, the finalizer does not release the same reference again.
        block->mKind = ZLuaBlockKind::Reference;
        block->mDestroy = nullptr;
        release(object);
        return true;
    }
    return false;
}
} // namespace

// May destroy the object, so the caller must not use `object` afterwards unless it holds another
// reference.
void ZLuaDropReference(lua_State* L, int index, ZObject* object)
{
    if (!object)
        return;
    if (!ReleaseOwn(L, index, object, [](ZObject* own) { own->Dereference(); }))
        throw ZLuaError("Dereference: the script holds no reference of its own to this object");
}

bool ZLuaClaimReference(lua_State* L, int index, ZObject* object)
{
    // The empty callback removes the reference from the script's account but leaves the object's
    // own count alone, so the caller now owes the release.
    return object && ReleaseOwn(L, index, object, [](ZObject*) {});
}
