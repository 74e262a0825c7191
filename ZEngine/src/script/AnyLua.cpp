// "Any" for scripts. Every "Any" a member returns is a new script value made with Any's copy
// constructor: a property is read at that moment, field and method references stay references.
// Messages go to standard output without a line end, as scripts and tools have always seen them.
#include "script/AnyLua.h"

#include "core/Any.h"
#include "core/ZBoxedClassMethod.h"
#include "core/ZClassMember.h"
#include "core/ZFunction.h"
#include "core/ZMetaData.h"
#include "core/ZMetaMethod.h"
#include "core/RegisterType.h"
#include "core/ZTypeManager.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaState.h"
#include "script/ZLuaTypeOperations.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
void Print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

bool IsAny(lua_State* L, int index)
{
    return ZLuaStack<Any>::Check(L, index);
}

// The Lua value at `index` read as `type` through its LuaCheck and LuaGet; false when refused.
bool ReadAs(lua_State* L, int index, ZMetaData* type, Any& out)
{
    const ZTypeOperations& operations = type->GetTypeOperations();
    if (!operations.LuaCheck || !operations.LuaGet)
        return false;
    ZLuaReference value(L, index);
    if (!operations.LuaCheck(value.Raw()))
        return false;
    out = operations.LuaGet(value.Raw());
    return true;
}

void PushAny(lua_State* L, const Any& value)
{
    ZLuaStack<Any>::Push(L, Any(value));
}

int Get(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        Any& self = ZLuaDetail::CheckedElement<Any&>(L, 1, 1, "Get");
        std::string name = ZLuaDetail::CheckedElement<std::string>(L, 2, 2, "Get");
        ZMetaData* type = ZTypeManager::Instance().FindByName(name);
        if (!type)
        {
            Print("Any::Get: unregistered type: '" + name + "'!");
            lua_pushnil(L);
            return 1;
        }
        Any converted = self.ConvertTo(type).GetValue();
        if (converted.IsNull())
        {
            lua_pushnil(L);
            return 1;
        }
        // "Any" itself: an "Any" holding the value, never the value's address taken for an Any.
        if (type == GetMetaData<Any>())
        {
            PushAny(L, converted);
            return 1;
        }
        void* address = converted.GetBox()->CastTo(type);
        ZLuaReference pushed = ZLuaReference::Adopt(type->PushToLua(L, address));
        pushed.Push(L);
        return 1;
    });
}

int Set(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        Any& self = ZLuaDetail::CheckedElement<Any&>(L, 1, 1, "Set");
        std::string name = ZLuaDetail::CheckedElement<std::string>(L, 2, 2, "Set");
        ZMetaData* type = ZTypeManager::Instance().FindByName(name);
        if (!type)
        {
            Print("Any::Set: unregistered type: '" + name + "'!");
            return 0;
        }
        Any value;
        if (ReadAs(L, 3, type, value))
            self.AssignConverted(value);
        return 0;
    });
}

int Invoke(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        Any& self = ZLuaDetail::CheckedElement<Any&>(L, 1, 1, "Invoke");
        Any value = self.GetValue();
        auto* method = dynamic_cast<ZBoxedClassMethod*>(value.GetBox());
        if (!method)
        {
            PushAny(L, Any());
            return 1;
        }
        ZFunction* function = method->GetMethod()->GetFunction();
        size_t count = function ? function->GetArgCount() : 0;
        if (count == 0)
        {
            PushAny(L, value.Invoke());
            return 1;
        }
        std::vector<Any> args(count);
        int given = lua_gettop(L) - 1;
        for (size_t i = 0; i < count && static_cast<int>(i) < given; ++i)
        {
            int index = static_cast<int>(i) + 2;
            if (IsAny(L, index))
                args[i] = ZLuaStack<Any>::Get(L, index);
            else if (ZMetaData* type = function->GetArgType(static_cast<int32_t>(i)))
            {
                Any read;
                if (ReadAs(L, index, type, read))
                    args[i] = read;
            }
        }
        PushAny(L, value.InvokeWithArgs(args));
        return 1;
    });
}

// Constructors: nothing, or one integer, number, boolean, string or "Any".
int New(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        int first = 1;
        if (ZLuaPushClassRecord(L, ZLuaTypeOf<Any>()))
        {
            lua_rawgeti(L, -1, 1);
            if (lua_rawequal(L, 1, -1))
                first = 2;
            lua_pop(L, 2);
        }
        int count = lua_gettop(L) - first + 1;
        if (count > 1)
            throw ZLuaError(ZLuaDetail::kNoMatchingOverload);
        Any made;
        if (count == 1)
        {
            if (lua_isinteger(L, first))
                made = Any(static_cast<int>(lua_tointeger(L, first)));
            else if (lua_type(L, first) == LUA_TNUMBER)
                made = Any(static_cast<float>(lua_tonumber(L, first)));
            else if (lua_isboolean(L, first))
                made = Any(lua_toboolean(L, first) != 0);
            else if (lua_type(L, first) == LUA_TSTRING)
                made = Any(ZLuaStack<std::string>::Get(L, first));
            else if (IsAny(L, first))
                made = Any(ZLuaStack<Any>::Get(L, first));
            else
                throw ZLuaError(ZLuaDetail::kNoMatchingOverload);
        }
        PushAny(L, made);
        return 1;
    });
}

const char* const kAssign = "Invalid property assigment from Lua: ";

void AssignProperty(Any& self, const std::string& key, lua_State* L, int valueIndex)
{
    if (self.IsNull())
    {
        Print(std::string(kAssign) + "target is null!");
        return;
    }
    Any member = self.GetMember(key);
    // Membership comes from the type record, so a property whose value is null can still be set.
    ZMetaData* owner = self.GetValue().GetType();
    ZClassMember* record = owner ? owner->FindMember(key) : nullptr;
    if (!record || !member.HasBox())
    {
        Print(std::string(kAssign) + "no such property: '" + key + "'!");
        return;
    }
    bool holdsNull = member.IsNull();
    ZMetaData* type = holdsNull ? record->GetType() : member.GetType();
    if (!type)
    {
        Print(std::string(kAssign) + "meta data is null!");
        return;
    }
    // A member holding null has no type of its own to convert to: convert to the member's declared type.
    auto assign = [&](const Any& source) {
        if (holdsNull)
            member = source.ConvertTo(type);
        else
            member.AssignConverted(source);
    };
    if (IsAny(L, valueIndex))
    {
        assign(ZLuaStack<Any>::Get(L, valueIndex));
        return;
    }
    Any value;
    if (ReadAs(L, valueIndex, type, value))
    {
        assign(value);
        return;
    }
    const std::string& name = type->GetTypeName();
    Print(std::string(kAssign) + name + "::" + key + "(" + name + ") argument type is invalid!");
}

std::string KeyOf(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TSTRING ? ZLuaStack<std::string>::Get(L, index) : std::string();
}

// The member of `type` named by a key's text, remembered by the record and the Lua string's own text
// (stable while the string lives), so reading the same member again scans no member list. An entry
// holds while no record has gained members, and only for a key of the member's very name (text
// reused by another string at the same address does not match).
ZClassMember* FindMemberByKey(ZMetaData* type, const char* key, size_t length)
{
    struct Entry
    {
        const ZMetaData* type = nullptr;
        const char* key = nullptr;
        uint64_t generation = 0;
        ZClassMember* member = nullptr;
    };
    static Entry sEntries[256];
    const uintptr_t mix = reinterpret_cast<uintptr_t>(type) ^ (reinterpret_cast<uintptr_t>(key) >> 3);
    Entry& entry = sEntries[(mix ^ (mix >> 8)) & 255];
    const uint64_t generation = ZMetaData::GetMemberGeneration();
    if (entry.type == type && entry.key == key && entry.generation == generation)
    {
        const std::string& name = entry.member->GetName();
        if (name.size() == length && std::memcmp(name.data(), key, length) == 0)
            return entry.member;
    }
    ZClassMember* member = type->FindMember(std::string(key, length));
    if (member)
        entry = Entry{type, key, generation, member};
    return member;
}

// __index for a key that names no method: a new "Any" made with the copy constructor from the
// member's reference (a property's value read now, a field or method reference, or empty). A plain C
// function, so the class lookup calls it in place.
int IndexMember(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        // The object of __index is an "Any" block; anything else gets the full check and its message.
        ZLuaObjectBlock* block = ZLuaGetBlock(L, 1);
        const Any& self = block && block->mType == ZLuaTypeOf<Any>() && block->mObject && !ZLuaIsDestroyed(block)
                              ? *static_cast<const Any*>(block->mObject)
                              : ZLuaDetail::CheckedElement<const Any&>(L, 1, 1, "__index");
        size_t length = 0;
        const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &length) : "";
        const Any value = self.GetValue();
        ZMetaData* type = value.HasBox() ? value.GetBox()->GetType() : nullptr;
        ZClassMember* member = type ? FindMemberByKey(type, key, length) : nullptr;
        Any read = member ? member->ReadBound(value) : Any();
        // The script's value is a copy (copy constructor): a computed result is evaluated.
        if (read.HasBox() && read.GetBox()->IsComputed())
            ZLuaStack<Any>::Push(L, static_cast<const Any&>(read));
        else
            ZLuaStack<Any>::Push(L, std::move(read));
        return 1;
    });
}
} // namespace

void RegisterAnyLua(lua_State* L)
{
    ZLuaClass<Any>(L, "Any")
        .Method("Get", &Get)
        .Method("Set", &Set)
        .Method("Invoke", &Invoke)
        .Method("IsNull", [](const Any& self) { return self.IsNull(); })
        .Static("New", [](const std::string& name) { return Any::New(name); })
        .Static("new", &New)
        .Meta("__call", &Invoke)
        .IndexFallback(&IndexMember)
        .NewIndexFallback([](Any& self, ZLuaStateArg state) { AssignProperty(self, KeyOf(state.mState, 2), state.mState, 3); });
}

namespace
{
void RegisterAnyTypeLua(ZLuaState* state)
{
    if (state)
        RegisterAnyLua(state->GetLuaState());
}

// Any's reflection lives in core; its script type is added from here.
const bool sBound = ZLuaBindType<Any>(&RegisterAnyTypeLua);
} // namespace
