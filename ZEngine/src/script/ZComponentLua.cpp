/*
 * Exposes the members shared by components to scripts, as the class that the bindings of concrete
 * components name as their base. Static initialisers fill the type operations, then hand over the
 * registration function.
 */
#include "script/ZComponentLua.h"

#include "scene/ZComponent.h"
#include "scene/ZNode2D.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sComponentOperations = [] {
    ZLuaFillObjectOperations<ZComponent>(GetMetaData<ZComponent>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponent>(&RegisterComponentLua);
} // namespace

void RegisterComponentLua(ZLuaState* state)
{
    // Without a state nothing is registered, and the call returns quietly.
    if (!state)
        return;
    // The first three are virtual, so a component class's own answers apply.
    ZLuaClass<ZComponent>(state->GetLuaState(), "ZComponent")
        .Method("IsEnabled", &ZComponent::IsEnabled)
        .Method("SetEnabled", &ZComponent::SetEnabled)
        .Method("IsMultipleAllowed", &ZComponent::IsMultipleAllowed)
        .Method("GetOwner", &ZComponent::GetOwner)
        .Method("GetName", &ZComponent::GetName);
}
