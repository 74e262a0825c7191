/*
 * Makes the touch controls usable from Lua scripts. The type records are first named, given their
 * Lua object operations and added to the set of registered types; then the component, the two
 * controls and the mode enum are bound. A script reaches a control through the component's
 * GetLeftControl or GetRightControl and calls methods on it.
 */
#include "game/ZComponentTavikTouchControlsLua.h"

#include "game/ZComponentTavikTouchControls.h"
#include "game/ZTavikInputControl.h"
#include "platform/ZTouchInfo.h"
#include "script/ZComponentScript.h"
#include "script/ZLuaBind.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

#include <typeinfo>

namespace
{
// The controls have plain type records, named by the compiler until they are named here.
template <typename T>
void NameType(const char* name)
{
    ZMetaData* meta = GetMetaData<T>();
    // The name changes just while it is still the one the compiler gave, so calling this again or
    // naming the type elsewhere first does no harm to the record.
    if (meta->GetTypeName() == typeid(T).name())
        meta->SetName(name);
    ZLuaFillObjectOperations<T>(meta->GetTypeOperations());
    gLuaRegisteredTypes.insert(meta);
}

template <typename T>
void BindControl(lua_State* L, const char* name)
{
    // The lambdas take T itself as the receiver, so a method binds to the class being registered
    // even when a base class declares it. SetControlMode takes a plain number, which scripts get
    // from the enum table.
    ZLuaClass<T>(L, name)
        .template Constructors<ZLuaCtor<>>()
        .Method("GetTouch", [](T& control) { return control.GetTouch(); })
        .Method("GetAreaRect", [](T& control, const std::string& area) { return control.GetAreaRect(area); })
        .Method("UpdateLayout", [](T& control) { control.UpdateLayout(); })
        .Method("SetControlMode", [](T& control, int mode) { control.SetControlMode(mode); })
        .Method("GetVisibleAreaOffsetX", [](T& control) { return control.GetVisibleAreaOffsetX(); })
        .Method("GetScale", [](T& control) { return control.GetScale(); });
}
} // namespace

void RegisterTavikTouchControlsLua(ZLuaState* state)
{
    // Without a state nothing is touched, not even the type records.
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // The two control types are prepared before the component is bound, since its GetLeftControl
    // and GetRightControl return pointers to them.
    NameType<ZTavikLeftInputControl>("ZTavikLeftInputControl");
    NameType<ZTavikRightInputControl>("ZTavikRightInputControl");
    // The component needs no naming step: its own source file registers it under its name.
    ZLuaFillObjectOperations<ZComponentTavikTouchControls>(GetMetaData<ZComponentTavikTouchControls>()->GetTypeOperations());
    gLuaRegisteredTypes.insert(GetMetaData<ZComponentTavikTouchControls>());

    using C = ZComponentTavikTouchControls;
    // Sizes set from a script go through the component's setters, so the limit at zero applies to
    // them too.
    ZLuaClass<C>(L, "ZComponentTavikTouchControls")
        .Bases<ZComponent>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetMoveRadius", &C::GetMoveRadius)
        .Method("SetMoveRadius", &C::SetMoveRadius)
        .Method("GetAntiGravityOffset", &C::GetAntiGravityOffset)
        .Method("SetAntiGravityOffset", &C::SetAntiGravityOffset)
        .Method("GetSqueezeOffset", &C::GetSqueezeOffset)
        .Method("SetSqueezeOffset", &C::SetSqueezeOffset)
        .Method("GetThrowAreaSize", &C::GetThrowAreaSize)
        .Method("GetGrabAreaSize", &C::GetGrabAreaSize)
        .Method("SetGrabAreaSize", &C::SetGrabAreaSize)
        .Method("GetJumpAreaSize", &C::GetJumpAreaSize)
        .Method("SetJumpAreaSize", &C::SetJumpAreaSize)
        .Method("GetLeftControl", &C::GetLeftControl)
        .Method("GetRightControl", &C::GetRightControl);

    BindControl<ZTavikLeftInputControl>(L, "ZTavikLeftInputControl");
    using R = ZTavikRightInputControl;
    // Bound by hand because it adds four methods to the shared ones: CanActivateSpikes,
    // IsTouchInJumpArea, IsTouchInThrowArea and GetMode. The rest repeats BindControl, so a change
    // to a shared method has to be made in both places.
    ZLuaClass<R>(L, "ZTavikRightInputControl")
        .Constructors<ZLuaCtor<>>()
        .Method("GetTouch", [](R& control) { return control.GetTouch(); })
        .Method("CanActivateSpikes", &R::CanActivateSpikes)
        .Method("IsTouchInJumpArea", &R::IsTouchInJumpArea)
        .Method("IsTouchInThrowArea", &R::IsTouchInThrowArea)
        .Method("GetMode", &R::GetMode)
        .Method("GetAreaRect", [](R& control, const std::string& area) { return control.GetAreaRect(area); })
        .Method("UpdateLayout", [](R& control) { control.UpdateLayout(); })
        .Method("SetControlMode", [](R& control, int mode) { control.SetControlMode(mode); })
        .Method("GetVisibleAreaOffsetX", [](R& control) { return control.GetVisibleAreaOffsetX(); })
        .Method("GetScale", [](R& control) { return control.GetScale(); });
    // These are the values a script passes to SetControlMode.
    ZLuaSetEnum(L, "ZTavikInputControlMode",
                { { "Touch", ZTavikInputControlMode::Touch }, { "Buttons", ZTavikInputControlMode::Buttons } });
}
