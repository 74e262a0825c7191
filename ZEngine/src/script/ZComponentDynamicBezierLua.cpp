/*
 * Lets scripts drive the dynamic Bezier component: static initialisers fill its type operations,
 * then hand the registration function to ZLuaBindType.
 */
#include "script/ZComponentDynamicBezierLua.h"

#include "physics/components/ZComponentDynamicBezier.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sDynamicBezierOperations = [] {
    ZLuaFillObjectOperations<ZComponentDynamicBezier>(GetMetaData<ZComponentDynamicBezier>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentDynamicBezier>(&RegisterComponentDynamicBezierLua);
} // namespace

void RegisterComponentDynamicBezierLua(ZLuaState* state)
{
    if (!state)
        return;
    using D = ZComponentDynamicBezier;
    // The methods are bound directly, so arguments reach the component without a range check here.
    // No constructor is declared, unlike for the script-made colliders or clipping node.
    ZLuaClass<D>(state->GetLuaState(), "ZComponentDynamicBezier")
        .Bases<ZComponent>()
        .Method("Refresh", &D::Refresh)
        .Method("ApplyImpulse", &D::ApplyImpulse)
        .Method("ApplyVelocityDamping", &D::ApplyVelocityDamping)
        .Method("GetGlobalInfluence", &D::GetGlobalInfluence)
        .Method("SetGlobalInfluence", &D::SetGlobalInfluence);
}
