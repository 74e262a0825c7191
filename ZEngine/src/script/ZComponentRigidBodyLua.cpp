/*
 * Gives scripts the rigid-body component's settings and a way to its body. Static initialisers
 * fill the type operations, then hand the registration function to ZLuaBindType.
 */
#include "script/ZComponentRigidBodyLua.h"

#include "physics/ZBody.h"
#include "physics/components/ZComponentRigidBody.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sRigidBodyOperations = [] {
    ZLuaFillObjectOperations<ZComponentRigidBody>(GetMetaData<ZComponentRigidBody>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentRigidBody>(&RegisterComponentRigidBodyLua);
} // namespace

void RegisterComponentRigidBodyLua(ZLuaState* state)
{
    if (!state)
        return;
    using R = ZComponentRigidBody;
    // GetBody leads on to the script class "ZBody", which RegisterBodyLua declares; writing mMass
    // there changes the body directly, while SetMass goes through the component.
    ZLuaClass<R>(state->GetLuaState(), "ZComponentRigidBody")
        .Bases<ZComponent>()
        .Method("GetBody", &R::GetBody)
        .Method("IsDynamic", &R::IsDynamic)
        .Method("SetDynamic", &R::SetDynamic)
        .Method("GetElasticity", &R::GetElasticity)
        .Method("SetElasticity", &R::SetElasticity)
        .Method("GetFriction", &R::GetFriction)
        .Method("SetFriction", &R::SetFriction)
        .Method("GetMass", &R::GetMass)
        .Method("SetMass", &R::SetMass);
}
