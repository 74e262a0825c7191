// The script class "ZComponentCollisionTrigger": what the trigger touches and how, and the switches
// of the collision-group matrix. The overlap record "ZConvexCollisionInfo" is bound with the colliders.
#include "game/ZComponentCollisionTrigger.h"
#include "scene/ZNode2D.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
void RegisterComponentCollisionTriggerLua(ZLuaState* state)
{
    if (!state)
        return;
    using T = ZComponentCollisionTrigger;
    ZLuaClass<T>(state->GetLuaState(), "ZComponentCollisionTrigger")
        .Bases<ZComponent>()
        .Constructors<ZLuaCtor<>>()
        .Method("HasContacts", &T::HasContacts)
        .Method("IsContactsWith", &T::IsContactsWith)
        // A table from each node touched to its list of overlap records.
        .Method("GetContacts", [](T& trigger, ZLuaStateArg arg) {
            lua_State* L = arg.mState;
            lua_newtable(L);
            for (const auto& [node, records] : trigger.GetContacts())
            {
                ZLuaStack<ZNode2D*>::Push(L, node);
                ZLuaStack<std::vector<ZConvexCollisionInfo>>::Push(L, records);
                lua_settable(L, -3);
            }
            return ZLuaReference::PopFrom(L);
        })
        .Static("IsCollisionsEnabled", &T::IsCollisionsEnabled)
        .Static("SetCollisionsEnabled", &T::SetCollisionsEnabled);
}

const bool sOperations = [] {
    ZLuaFillObjectOperations<ZComponentCollisionTrigger>(GetMetaData<ZComponentCollisionTrigger>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentCollisionTrigger>(&RegisterComponentCollisionTriggerLua);
} // namespace
