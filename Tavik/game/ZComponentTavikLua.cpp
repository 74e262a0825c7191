// The script class "ZComponentTavik": health, respawn point, tuning, controls, movement, the
// switches scripts may read and the jump. Squeeze, anti-gravity, grab spikes, the grab wave and the
// throw are driven through the controls, not from here.
#include "game/ZComponentTavik.h"
#include "game/ZTavikBody.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
// Exposes ZComponentTavik to Lua through a table of script names mapped to member functions, and
// hooks that table into start-up without any explicit call. Two file-level constants do the
// hooking while static objects are initialised: one fills the type's object operations in its
// metadata, the next hands this function to the binding layer. When run with a state, the function
// builds the class in one chained expression, so a new script method is one more link in the
// chain. With a null state it returns and registers nothing.
void RegisterComponentTavikLua(ZLuaState* state)
{
    if (!state)
        return;
    using T = ZComponentTavik;
    // Plain member pointers are bound directly, so a script call runs the same method as a C++
    // call and no extra range check is added here. GetRespawnPosition goes through a lambda whose
    // deduced return type is a value, so scripts get a copy. Jump and IsCanJumpNow each need two
    // lambdas because one member pointer cannot offer both call forms, with and without a
    // direction. ZLuaCtor with no arguments gives scripts a constructor without parameters.
    ZLuaClass<T>(state->GetLuaState(), "ZComponentTavik")
        .Bases<ZComponent>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetHealth", &T::GetHealth)
        .Method("GetMaxHealth", &T::GetMaxHealth)
        .Method("IsDead", &T::IsDead)
        .Method("Hit", &T::Hit)
        .Method("Heal", &T::Heal)
        .Method("Kill", &T::Kill)
        .Method("GetRespawnPosition", [](T& tavik) { return tavik.GetRespawnPosition(); })
        .Method("SetRespawnPosition", &T::SetRespawnPosition)
        .Method("DropConnected", &T::DropConnected)
        .Method("GetMoveSpeed", &T::GetMoveSpeed)
        .Method("SetMoveSpeed", &T::SetMoveSpeed)
        .Method("GetRotationSpeed", &T::GetRotationSpeed)
        .Method("SetRotationSpeed", &T::SetRotationSpeed)
        .Method("GetDownRotationSpeed", &T::GetDownRotationSpeed)
        .Method("SetDownRotationSpeed", &T::SetDownRotationSpeed)
        .Method("GetJumpImpulse", &T::GetJumpImpulse)
        .Method("SetJumpImpulse", &T::SetJumpImpulse)
        .Method("GetGravityScale", &T::GetGravityScale)
        .Method("SetGravityScale", &T::SetGravityScale)
        .Method("GetExplodeImpulse", &T::GetExplodeImpulse)
        .Method("SetExplodeImpulse", &T::SetExplodeImpulse)
        .Method("GetStiffnessDefault", &T::GetStiffnessDefault)
        .Method("SetStiffnessDefault", &T::SetStiffnessDefault)
        .Method("GetStiffnessOnDown", &T::GetStiffnessOnDown)
        .Method("SetStiffnessOnDown", &T::SetStiffnessOnDown)
        .Method("GetFrictionDefault", &T::GetFrictionDefault)
        .Method("SetFrictionDefault", &T::SetFrictionDefault)
        .Method("GetFrictionOnDown", &T::GetFrictionOnDown)
        .Method("SetFrictionOnDown", &T::SetFrictionOnDown)
        .Method("IsControlsEnabled", &T::IsControlsEnabled)
        .Method("SetControlsEnabled", &T::SetControlsEnabled)
        .Method("IsKeyboardControlsEnabled", &T::IsKeyboardControlsEnabled)
        .Method("SetKeyboardControlsEnabled", &T::SetKeyboardControlsEnabled)
        .Method("GetBody", &T::GetBody)
        .Method("StartMoving", &T::StartMoving)
        .Method("StopMoving", &T::StopMoving)
        .Method("IsMoving", &T::IsMoving)
        .Method("GetMovingDirection", &T::GetMovingDirection)
        .Method("EnableSpikes", &T::EnableSpikes)
        .Method("IsSpikesEnabled", &T::IsSpikesEnabled)
        .Method("IsGrabSpikesEnabled", &T::IsGrabSpikesEnabled)
        .Method("IsGrabWaveEnabled", &T::IsGrabWaveEnabled)
        .Method("IsAntiGravityEnabled", &T::IsAntiGravityEnabled)
        .Method("IsSqueezeEnabled", &T::IsSqueezeEnabled)
        .Method("IsAnySpikesEnabled", &T::IsAnySpikesEnabled)
        .Method("IsBodyConnected", &T::IsBodyConnected)
        .Method("IsAnyBodyConnected", &T::IsAnyBodyConnected)
        .Method("Jump", ZLuaOverload([](T& tavik) { tavik.Jump(); },
                                     [](T& tavik, const vec2& direction) { tavik.Jump(direction); }))
        .Method("IsCanJumpNow", ZLuaOverload([](T& tavik) { return tavik.IsCanJumpNow(); },
                                             [](T& tavik, const vec2& direction) { return tavik.IsCanJumpNow(direction); }));
}

// The value itself carries no information; the constant exists so that its initialiser runs the
// lambda once. Constants in one source file are initialised in the order written, so this finishes
// before sBound hands over the registration function.
const bool sOperations = [] {
    ZLuaFillObjectOperations<ZComponentTavik>(GetMetaData<ZComponentTavik>()->GetTypeOperations());
    return true;
}();
// Passes the address of the function rather than calling it, which leaves the Lua state to be
// supplied by the binding layer.
const bool sBound = ZLuaBindType<ZComponentTavik>(&RegisterComponentTavikLua);
} // namespace
