// The script class "ZComponentScript", and the registration that completes the script API: input and
// platform state, the input events that reach hooks, the analytics and consent services, then every
// reflected class's own "RegisterTypeLua" (the one path through which a class binds itself), then the
// game's first script, "scripts/root.lua".
#include "script/ZComponentScript.h"

#include "core/ZLog.h"
#include "core/ZMetaMethod.h"
#include "core/ZTypeManager.h"
#include "core/Value.h"
#include "platform/FirebaseParam.h"
#include "platform/ZFirebase.h"
#include "platform/ZGDPRController.h"
#include "platform/ZInputActionEvent.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouse.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZPlatform.h"
#include "script/ZPlatformLua.h"
#include "platform/ZTouchEvent.h"
#include "platform/ZTouchInfo.h"
#include "core/ZWeak.h"
#include "script/ZLua.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaError.h"

#include <exception>
#include <typeinfo>

namespace
{
// Read access to another component's environment. The component is remembered weakly: a wrapper
// that outlives it raises "object has been destroyed". It holds the component's own script value as
// well, which a state closed since leaves without meaning.
struct EnvWrapper
{
    // Two cases are kept apart through this member: a component that existed and has gone raises
    // an error, while a wrapper that holds no component merely finds nothing.
    ZWeak<ZComponentScript> mScript;
    ZLuaReference mAlive;
};

// Throws when the component itself is gone. Returns false when there is no component, when its
// script state has closed, or when its script value has no object block or one marked destroyed.
// Callers must therefore expect an error as well as a plain false.
bool IsAlive(const EnvWrapper& wrapper)
{
    if (wrapper.mScript.IsGone())
        throw ZLuaError("object has been destroyed");
    // The state is tested before GetState and Push below, because a closed Lua state must not be
    // touched even to ask about an object.
    if (!wrapper.mScript || !wrapper.mAlive.IsStateAlive())
        return false;
    // The script value is pushed only to reach its block. The verdict is taken while the value is
    // still on the stack, and the pop then leaves the stack as it was found.
    lua_State* L = wrapper.mAlive.GetState();
    wrapper.mAlive.Push(L);
    const ZLuaObjectBlock* block = ZLuaGetBlock(L, -1);
    const bool alive = block && !ZLuaIsDestroyed(block);
    lua_pop(L, 1);
    return alive;
}

// Serves a read such as env.speed: stack slot 1 is the wrapper and slot 2 the key. A failed lookup
// gives an empty reference rather than an error, except that a gone component raises from IsAlive.
ZLuaReference LookUp(const EnvWrapper& wrapper, lua_State* L)
{
    // IsAlive comes first, so a gone component raises whatever the key is. lua_type is strict:
    // env[1] has a number key and yields an empty reference, and lua_tostring below never gets to
    // convert a number in place on the stack.
    if (!IsAlive(wrapper) || lua_type(L, 2) != LUA_TSTRING)
        return ZLuaReference();
    // The environment is fetched anew for each lookup, so a wrapper taken before SetScript loads
    // another file reads the environment in use now. It is null once the script state is gone.
    const ZLuaTable* environment = wrapper.mScript.Get()->GetScriptEnvironment();
    return environment ? environment->Get(lua_tostring(L, 2)) : ZLuaReference();
}

// These classes have plain type records, named by the compiler's type name until they are listed here.
template <typename T>
void AddRegisteredType(const char* name)
{
    // Only a record that still carries the compiler's name is renamed; one that was named
    // elsewhere keeps its name. The name set here is the one that the registration log prints.
    ZMetaData* meta = GetMetaData<T>();
    if (meta->GetTypeName() == typeid(T).name())
        meta->SetName(name);
    // Listing does not bind anything: the script class is made separately. The set holds record
    // pointers, so listing a type twice has no further effect.
    gLuaRegisteredTypes.insert(meta);
}

// Binds the input classes, the two input globals, the enumerations and the event classes.
// ZEventBase is bound ahead of the event classes that name it as their base, an order to keep when
// adding another event.
void RegisterInput(ZLuaState* state)
{
    lua_State* L = state->GetLuaState();
    AddRegisteredType<ZMouse>("ZMouse");
    ZLuaClass<ZMouse>(L, "ZMouse")
        .NonConstructible()
        .Method("LockInput", &ZMouse::LockInput)
        .Method("IsInputLocked", &ZMouse::IsInputLocked)
        .Method("MouseInWindow", &ZMouse::MouseInWindow)
        .Method("GetMousePosition", &ZMouse::GetMousePosition)
        .Method("IsButtonDown", &ZMouse::IsButtonDown)
        .Method("GetMoveOffset", &ZMouse::GetMoveOffset)
        .Method("GetHoldTimeSeconds", &ZMouse::GetHoldTimeSeconds);
    // The global refers to the engine's own gMouse, so a LockInput call from a script acts on the
    // same object that engine code uses. NonConstructible above keeps scripts from making a second
    // one.
    ZLuaSetGlobal(L, "gMouse", &gMouse);

    AddRegisteredType<ZKeyboard>("ZKeyboard");
    ZLuaClass<ZKeyboard>(L, "ZKeyboard")
        .NonConstructible()
        .Method("IsKeyDown", &ZKeyboard::IsKeyDown)
        .Method("LockInput", &ZKeyboard::LockInput)
        .Method("IsInputLocked", &ZKeyboard::IsInputLocked);
    ZLuaSetGlobal(L, "gKeyboard", &gKeyboard);

    // "ZPlatformType", the platform class and "gPlatform".
    AddRegisteredType<ZPlatform>("ZPlatform");
    RegisterPlatformLua(state);

    // Scripts compare these numbers with an event's mType and mButton. They are written out by
    // hand, so a change to the engine's event values has to be repeated here.
    ZLuaSetEnum(L, "ZMouseEventType",
                {{"MouseDown", 0}, {"MouseUp", 1}, {"MouseMove", 2}, {"MouseLost", 3}, {"TouchHoldBegin", 4},
                 {"TouchHoldEnd", 5}, {"WheelMove", 6}, {"None", 7}});
    // End is 1 and Move is 2, matching MouseUp and MouseMove above, so the entries are not listed
    // in numeric order.
    ZLuaSetEnum(L, "ZTouchEventType", {{"Begin", 0}, {"Move", 2}, {"End", 1}, {"Cancel", 3}, {"None", 4}});
    ZLuaSetEnum(L, "ZMouseButton", {{"Left", 0}, {"Right", 1}, {"Middle", 2}, {"None", 3}});

    // Hooks receive the engine's own event objects: a field written here is what later listeners see.
    AddRegisteredType<ZEventBase>("ZEventBase");
    ZLuaClass<ZEventBase>(L, "ZEventBase")
        .Method("SetHandled", &ZEventBase::SetHandled)
        .Method("IsHandled", &ZEventBase::IsHandled)
        .Method("GetType", &ZEventBase::GetType);

    AddRegisteredType<ZMouseEvent>("ZMouseEvent");
    // SetHandled, IsHandled and GetType come from the ZEventBase binding, so only the data fields
    // are listed here.
    ZLuaClass<ZMouseEvent>(L, "ZMouseEvent")
        .Bases<ZEventBase>()
        .Constructors<ZLuaCtor<>>()
        .Field("mPointerId", &ZMouseEvent::mPointerId)
        .Field("mType", &ZMouseEvent::mType)
        .Field("mButton", &ZMouseEvent::mButton)
        .Field("mPosition", &ZMouseEvent::mPosition)
        .Field("mWheel", &ZMouseEvent::mWheel);

    AddRegisteredType<ZTouchEvent>("ZTouchEvent");
    // The lambdas fix the receiver as ZTouchEvent. In C++ the address of an inherited member
    // function has the base class's type, even when it is written with the derived class's name.
    ZLuaClass<ZTouchEvent>(L, "ZTouchEvent")
        .Bases<ZEventBase>()
        .Constructors<ZLuaCtor<>>()
        .Field("mPosition", &ZTouchEvent::mPosition)
        .Field("mType", &ZTouchEvent::mType)
        .Method("SetHandled", [](ZTouchEvent& event, bool handled) { event.SetHandled(handled); })
        .Method("IsHandled", [](const ZTouchEvent& event) { return event.IsHandled(); })
        .Method("GetInfo", &ZTouchEvent::GetInfo);

    AddRegisteredType<ZTouchInfo>("ZTouchInfo");
    ZLuaClass<ZTouchInfo>(L, "ZTouchInfo")
        .Bases<ZObject>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetID", &ZTouchInfo::GetID)
        .Method("GetDelta", &ZTouchInfo::GetDelta)
        .Method("GetLocation", &ZTouchInfo::GetLocation)
        .Method("GetPreviousLocation", &ZTouchInfo::GetPreviousLocation)
        .Method("GetStartLocation", &ZTouchInfo::GetStartLocation);

    AddRegisteredType<ZKeyboardEvent>("ZKeyboardEvent");
    // No base is declared, so scripts reach the handled flag only through the two lambdas here,
    // and the event's kind through mType rather than GetType.
    ZLuaClass<ZKeyboardEvent>(L, "ZKeyboardEvent")
        .Method("IsHandled", [](const ZKeyboardEvent& event) { return event.IsHandled(); })
        .Method("SetHandled", [](ZKeyboardEvent& event, bool handled) { event.SetHandled(handled); })
        .Method("GetKeyCode", &ZKeyboardEvent::GetKeyCode)
        .Field("mType", &ZKeyboardEvent::mType)
        .Field("mKey", &ZKeyboardEvent::mKey)
        .Field("mChar", &ZKeyboardEvent::mChar);

    AddRegisteredType<ZInputActionEvent>("ZInputActionEvent");
    ZLuaClass<ZInputActionEvent>(L, "ZInputActionEvent")
        .Bases<ZEventBase>()
        .Constructors<ZLuaCtor<>>()
        .Field("mAction", &ZInputActionEvent::mAction)
        .Field("mIsBool", &ZInputActionEvent::mIsBool)
        .Field("mBool", &ZInputActionEvent::mBool)
        .Field("mBoolPrev", &ZInputActionEvent::mBoolPrev)
        .Field("mFloat", &ZInputActionEvent::mFloat)
        .Field("mFloatPrev", &ZInputActionEvent::mFloatPrev)
        .Method("SetHandled", [](ZInputActionEvent& event, bool handled) { event.SetHandled(handled); })
        .Method("IsHandled", [](const ZInputActionEvent& event) { return event.IsHandled(); });
}

// Every reflected class that has a "RegisterTypeLua" of its own (not one inherited from a base).
void RunReflectedRegistrations(ZLuaState* state)
{
    LogMessage("Auto-registering Lua types:");
    // One holder with the state pointer serves every call. The lambda captures it by reference, so
    // it has to outlive the ForEachType walk.
    const Any argument = MakeHolder(state);
    ZTypeManager::Instance().ForEachType([&argument](ZMetaData* type) {
        for (ZMetaMethod* method : type->GetMethods())
        {
            if (method->GetName() != "RegisterTypeLua")
                continue;
            // A failure stays with its own type. If the second of three registrations throws a
            // std::exception, it is logged and left out of the set, and the third still runs. The
            // return leaves the lambda for this type, not the walk over all types.
            try
            {
                method->GetFunction()->CallStatic(&argument, 1);
            }
            catch (const std::exception& e)
            {
                LogError("Lua type '" + type->GetTypeName() + "' failed to register: " + e.what());
                return;
            }
            // Listed only after the call has succeeded, since nodes of a listed class are handed
            // to scripts typed as that class. The return below ends the search at the first match,
            // so a type registers once per walk.
            gLuaRegisteredTypes.insert(type);
            LogMessage(" - " + type->GetTypeName());
            return;
        }
    });
}

void RegisterServices(lua_State* L)
{
    // Both classes are used through their statics; "new" makes an instance, as for any plain class.
    ZLuaClass<ZFirebase>(L, "ZFirebase")
        .Constructors<ZLuaCtor<>>()
        .Static("LogEvent", &ZFirebase::LogEvent)
        .Static("EmptyParam", &ZFirebase::EmptyParam);

    // The lambdas ask for Instance() at the time of each call, so binding does not touch the
    // controller. They take no receiver, so an object that a script makes with "new" plays no part
    // in them.
    ZLuaClass<ZGDPRController>(L, "ZGDPRController")
        .Constructors<ZLuaCtor<>>()
        .Static("NeedAskGDPRConsent", [] { return ZGDPRController::Instance()->NeedAskGDPRConsent(); })
        .Static("HaveGDPRConsent", [] { return ZGDPRController::Instance()->HaveGDPRConsent(); })
        .Static("SetConsent",
                [](bool consent, bool save, const std::string& query) {
                    ZGDPRController::Instance()->SetConsent(consent, save, query);
                })
        .Static("GetQueryConsentResult", [] { return ZGDPRController::Instance()->GetQueryConsentResult(); })
        .Static("GetStoredConsentQueryResult",
                [] { return ZGDPRController::Instance()->GetStoredConsentQueryResult(); })
        .Static("CanWithdrawConsent", [] { return ZGDPRController::Instance()->CanWithdrawConsent(); })
        .Static("WithdrawConsent", [] { return ZGDPRController::Instance()->WithdrawConsent(); });
}

void RegisterFirebaseParamLua(ZLuaState* state)
{
    if (!state)
        return;
    // The constructor takes the value first and its type name second. Scripts see the C++ members
    // value and type as mValue and mTypeName.
    ZLuaClass<FirebaseParam>(state->GetLuaState(), "FirebaseParam")
        .Constructors<ZLuaCtor<Any, std::string>>()
        .Field("mValue", &FirebaseParam::value)
        .Field("mTypeName", &FirebaseParam::type);
}

// FirebaseParam's reflection lives with the platform; its script type is named from here.
const bool sFirebaseParamBound = ZLuaBindType<FirebaseParam>(&RegisterFirebaseParamLua);
} // namespace

void ZComponentScript::RegisterTypeLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    // The class binds no named members, so reading a name from a wrapper ends in LookUp. Only
    // reading is provided for here; there is no matching fallback for assignments.
    ZLuaClass<EnvWrapper>(L, "EnvWrapper")
        .Constructors<ZLuaCtor<>>()
        .IndexFallback([](const EnvWrapper& wrapper, ZLuaStateArg arg) { return LookUp(wrapper, arg.mState); });
    // No bases: a script sees only these members; engine functions still take the component by its
    // real class.
    ZLuaClass<ZComponentScript>(L, "ZComponentScript")
        .Constructors<ZLuaCtor<>>()
        .Method("Notify", &ZComponentScript::Notify)
        .Method("GetFilePath", &ZComponentScript::GetScript)
        .Method("GetEnvironment",
                [](ZComponentScript& script) { return EnvWrapper{ZWeak<ZComponentScript>(&script), script.GetSelfObject()}; })
        .Method("GetScriptName", [](const ZComponentScript& script) { return script.GetScriptName(); });
}

// A call made before the script state exists returns without setting the flag, so a later call can
// still do the work.
void ZComponentScript::RegisterLuaTypes()
{
    static bool sRegistered = false;
    if (sRegistered)
        return;
    ZLuaState* state = ZLua::Instance().GetState();
    if (!state)
        return;
    lua_State* L = state->GetLuaState();

    RegisterTypeLua(state);
    RegisterInput(state);
    RunReflectedRegistrations(state);
    RegisterServices(L);
    // Set before the root script runs, so a call that comes back here from that script returns at
    // once instead of binding everything again.
    sRegistered = true;

    // The set is ordered by record address, so the order of this list says nothing about the order
    // of registration.
    LogMessage("Registered Lua types:");
    for (ZMetaData* type : gLuaRegisteredTypes)
        LogMessage(" - " + type->GetTypeName());

    // Runs last, so that the game's first script finds the classes, enumerations and globals
    // already in place.
    ZLua::Instance().RunRootScript();
}
