// The script class "ZComponentCollisionTrigger": what the trigger touches and how, and the switches
// of the collision-group matrix. The overlap record "ZConvexCollisionInfo" is bound with the colliders.
// GetContacts gives the trigger's contact map itself: looked up and erased by node (the object, not
// its userdata, which differs at every push), counted with # and walked with pairs.
#include "game/ZComponentCollisionTrigger.h"
#include "scene/ZNode2D.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
using Trigger = ZComponentCollisionTrigger;

// The contact map as a script holds it; the userdata keeps the trigger alive.
struct TriggerContacts
{
    ptr<Trigger> mTrigger;

    // A trigger that has left its node no longer hears of nodes going: it shows no contacts.
    const Trigger::Contacts* Get() const
    {
        static const Trigger::Contacts kNone;
        return mTrigger && mTrigger->GetOwner() ? &mTrigger->GetContacts() : &kNone;
    }
};

TriggerContacts& Self(lua_State* L)
{
    return ZLuaDetail::Self<TriggerContacts>(L);
}

// The node a key names, or null when the key is no node (a destroyed node raises).
ZNode2D* KeyNode(lua_State* L, int index)
{
    if (lua_isnil(L, index) || !ZLuaStack<ZNode2D*>::Check(L, index))
        return nullptr;
    return ZLuaStack<ZNode2D*>::Get(L, index);
}

int Index(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        const Trigger::Contacts* contacts = Self(L).Get();
        ZNode2D* node = KeyNode(L, 2);
        auto found = node ? contacts->find(node) : contacts->end();
        if (found == contacts->end())
            lua_pushnil(L);
        else
            ZLuaStack<std::vector<ZConvexCollisionInfo>>::Push(L, found->second);
        return 1;
    });
}

int NewIndex(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        TriggerContacts& self = Self(L);
        if (!lua_isnil(L, 3))
            throw ZLuaError("a trigger's contacts can only be erased (assign nil)");
        if (ZNode2D* node = KeyNode(L, 2); node && self.mTrigger && self.mTrigger->GetOwner())
            self.mTrigger->EraseContact(node);
        return 0;
    });
}

int Length(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        lua_pushinteger(L, static_cast<lua_Integer>(Self(L).Get()->size()));
        return 1;
    });
}

// Walks the nodes the map held when the walk began (upvalue 1, as plain addresses, never followed)
// and gives those it still holds, so erasing during the walk is safe.
int Next(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        const Trigger::Contacts* contacts = Self(L).Get();
        lua_Integer position = lua_tointeger(L, lua_upvalueindex(2));
        const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, lua_upvalueindex(1)));
        while (position < count)
        {
            lua_rawgeti(L, lua_upvalueindex(1), ++position);
            auto* node = static_cast<ZNode2D*>(lua_touserdata(L, -1));
            lua_pop(L, 1);
            auto found = contacts->find(node);
            if (found == contacts->end())
                continue;
            lua_pushinteger(L, position);
            lua_replace(L, lua_upvalueindex(2));
            ZLuaStack<ZNode2D*>::Push(L, found->first);
            ZLuaStack<std::vector<ZConvexCollisionInfo>>::Push(L, found->second);
            return 2;
        }
        return 0;
    });
}

int Pairs(lua_State* L)
{
    return ZLuaDetail::Guarded(L, [L] {
        const Trigger::Contacts* contacts = Self(L).Get();
        lua_createtable(L, static_cast<int>(contacts->size()), 0);
        lua_Integer i = 0;
        for (const auto& entry : *contacts)
        {
            lua_pushlightuserdata(L, entry.first);
            lua_rawseti(L, -2, ++i);
        }
        lua_pushinteger(L, 0);
        lua_pushcclosure(L, Next, 2);
        lua_pushvalue(L, 1);
        lua_pushnil(L);
        return 3;
    });
}

void RegisterContacts(lua_State* L)
{
    ZLuaTypeInfo* type = ZLuaTypeOf<TriggerContacts>();
    ZLuaRegisterClass(L, type, "unordered_map<ZNode2D, vector<ZConvexCollisionInfo>>", false);
    ZLuaPushClassRecord(L, type);
    lua_rawgeti(L, -1, 4);
    const luaL_Reg metamethods[] = {{"__index", Index}, {"__newindex", NewIndex}, {"__len", Length},
                                    {"__pairs", Pairs}, {nullptr, nullptr}};
    luaL_setfuncs(L, metamethods, 0);
    lua_pop(L, 2);
}

void RegisterComponentCollisionTriggerLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    RegisterContacts(L);
    ZLuaClass<Trigger>(L, "ZComponentCollisionTrigger")
        .Bases<ZComponent>()
        .Constructors<ZLuaCtor<>>()
        .Method("HasContacts", &Trigger::HasContacts)
        .Method("IsContactsWith", &Trigger::IsContactsWith)
        .Method("GetContacts", [](Trigger& trigger) { return TriggerContacts{ptr<Trigger>(&trigger)}; })
        .Static("IsCollisionsEnabled", &Trigger::IsCollisionsEnabled)
        .Static("SetCollisionsEnabled", &Trigger::SetCollisionsEnabled);
}

const bool sOperations = [] {
    ZLuaFillObjectOperations<ZComponentCollisionTrigger>(GetMetaData<ZComponentCollisionTrigger>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentCollisionTrigger>(&RegisterComponentCollisionTriggerLua);
} // namespace
