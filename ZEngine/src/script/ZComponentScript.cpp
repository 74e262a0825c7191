// The script component. Every hook runs in a protected call: an error is reported with the script's
// path and name and the engine goes on; the hook stays bound and is called again next time.
#include "script/ZComponentScript.h"

#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "core/ZKeepAlive.h"
#include "core/ZLog.h"
#include "core/ZWeak.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZPlatform.h"
#include "scene/ZNode2D.h"
#include "script/ZLua.h"
#include "script/ZLuaTypeOperations.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

std::set<ZMetaData*> gLuaRegisteredTypes;

namespace
{
lua_State* ScriptState()
{
    ZLuaState* state = ZLua::Instance().GetState();
    return state ? state->GetLuaState() : nullptr;
}

ZLuaReference Adopt(const ZLuaRef& raw)
{
    return ZLuaReference::Adopt(raw);
}

// Installs the listener while the hook is present, removes it when the hook is gone.
template <typename TListener, typename TEvent>
void UpdateListener(ptr<TListener>& listener, bool wanted, std::function<void(TEvent*)> callback)
{
    if (!wanted)
    {
        if (listener)
        {
            ZEventDispatcher::Instance()->RemoveListener(listener);
            listener.reset();
        }
        return;
    }
    if (listener)
        return;
    listener = new TListener(std::move(callback), 0);
    ZEventDispatcher::Instance()->AddListener(listener);
}

template <typename TListener>
void DropListener(ptr<TListener>& listener)
{
    if (!listener)
        return;
    ZEventDispatcher::Instance()->RemoveListener(listener);
    listener.reset();
}
} // namespace

ZComponentScript::ZComponentScript()
{
    SetName("Script");
    mEnvironment = ZLua::Instance().NewEnvironment();
}

ZComponentScript::~ZComponentScript()
{
    // A delivery under way may still hold the listeners; they reach this component only through a
    // weak handle, so they call nothing once it has gone.
    RemoveListeners();
    // Subscriptions name this component; none may reach it once it is gone.
    if (mSubscribed)
        NotificationManager::Instance().UnsubscribeAll(this);
}

ZMetaData* ZComponentScript::GetMetaData() const
{
    return ::GetMetaData<ZComponentScript>();
}

bool ZComponentScript::CanCall(const ZLuaProtectedFunction& hook) const
{
    return hook.IsValid() && mOwnerObject.IsValid();
}

template <typename... Args>
void ZComponentScript::CallHook(const ZLuaProtectedFunction& hook, const Args&... args)
{
    if (!CanCall(hook))
        return;
    // A copy: the hook may reload this script, which replaces the member. And the hook may remove
    // this component from its node, which would delete it before its error is reported.
    const ZLuaProtectedFunction function = hook;
    const ptr<ZComponentScript> keep = KeepAlive(this);
    const ZLuaCallResult result = function.Call(args...);
    if (!result.mOk)
        ReportError(result.mError.c_str());
}

void ZComponentScript::OnStart()
{
    ZComponent::OnStart();
    CallHook(mOnStart);
}

void ZComponentScript::OnStop()
{
    ZComponent::OnStop();
    CallHook(mOnStop);
}

void ZComponentScript::OnReset()
{
    ZComponent::OnReset();
    CallHook(mOnReset);
}

void ZComponentScript::OnAdd()
{
    ZComponent::OnAdd();
    Refresh();
    CallHook(mOnAdd);
}

void ZComponentScript::OnRemove()
{
    ZComponent::OnRemove();
    CallHook(mOnRemove);
    RemoveListeners();
}

void ZComponentScript::OnUpdate(float dt)
{
    if (IsEnabled() && IsStarted())
        CallHook(mOnUpdate, dt);
}

void ZComponentScript::SetScript(const std::string& path)
{
    // The old script's reload hook may remove this component from its node.
    ptr<ZComponentScript> keep(GetReferencesCount() > 0 ? this : nullptr);
    if (mOwner)
        CallHook(mOnReload);
    mScriptPath = path;
    // Nothing of the previous run is visible to the new one.
    mEnvironment = ZLua::Instance().NewEnvironment();
    try
    {
        ZLua::Instance().RunFile(mScriptPath, mEnvironment.get());
    }
    catch (const std::exception& e)
    {
        ReportError(e.what());
    }
    if (!mOwner)
        return;
    Refresh();
    CallHook(mOnLoad);
}

void ZComponentScript::Refresh()
{
    lua_State* L = ScriptState();
    if (!mOwner || !mEnvironment || !L)
        return;
    try
    {
        // The owner as its own class when that class is bound for scripts, else as a plain node.
        ZMetaData* nodeType = ::GetMetaData<ZNode2D>();
        ZMetaData* ownType = mOwner->GetMetaData();
        void* owner = mOwner;
        ZMetaData* pushType = nodeType;
        const bool ownIsBound = ownType && gLuaRegisteredTypes.count(ownType) && ownType->GetTypeOperations().LuaPush;
        if (ownIsBound && ownType != nodeType)
        {
            if (void* cast = CastPointer(nodeType, mOwner, ownType))
            {
                owner = cast;
                pushType = ownType;
            }
        }
        mOwnerObject = Adopt(pushType->PushToLua(L, owner));
        mSelfObject = Adopt(GetMetaData()->PushToLua(L, this));
        mEnvironment->Set("mSelf", mSelfObject);
        mEnvironment->Set("mOwner", mOwnerObject);

        BindProperties();

        const ZLuaReference meta = mEnvironment->Get("MetaData");
        if (meta.GetType() == LUA_TTABLE)
        {
            const int top = lua_gettop(L);
            ZLuaTable(meta).PushField("Name");
            const int kind = lua_type(L, -1);
            if (kind == LUA_TSTRING || kind == LUA_TNUMBER)
            {
                size_t length = 0;
                const char* text = lua_tolstring(L, -1, &length);
                mScriptName.assign(text, length);
            }
            else if (kind != LUA_TNIL)
            {
                mScriptName.clear();
            }
            lua_settop(L, top);
        }

        auto hook = [this](const char* name) { return ZLuaProtectedFunction(mEnvironment->Get(name)); };
        mOnUpdate = hook("OnUpdate");
        mOnAdd = hook("OnAdd");
        mOnRemove = hook("OnRemove");
        mOnStart = hook("OnStart");
        mOnStop = hook("OnStop");
        mOnReset = hook("OnReset");
        mOnMouseEvent = hook("OnMouseEvent");
        mOnTouchEvent = hook("OnTouchEvent");
        mOnKeyboardEvent = hook("OnKeyboardEvent");
        mOnInputActionEvent = hook("OnInputActionEvent");
        mOnNotification = hook("OnNotification");
        mOnLoad = hook("OnLoad");
        mOnReload = hook("OnReload");
    }
    catch (const std::exception& e)
    {
        ReportError(e.what());
    }
    BindListeners();
}

void ZComponentScript::BindProperties()
{
    const ZLuaReference properties = mEnvironment->Get("Properties");
    if (properties.GetType() != LUA_TTABLE)
        return;
    lua_State* L = properties.GetState();
    const std::vector<std::string> stored = DynamicObject->GetFieldNames();
    std::set<std::string> declared;

    const int top = lua_gettop(L);
    properties.Push(L);
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0)
    {
        // Numbers are not keys here: they are not converted to names.
        if (lua_type(L, -2) == LUA_TSTRING && ZLuaStack<Any>::Check(L, -1))
        {
            const std::string key = ZLuaStack<std::string>::Get(L, -2);
            declared.insert(key);
            if (DynamicObject->HasField(key))
            {
                // Saved and edited values win over the script's defaults.
                lua_pushvalue(L, -2);
                ZLuaStack<Any>::Push(L, DynamicObject->GetField(key));
                lua_rawset(L, table);
            }
            else
            {
                DynamicObject->SetField(key, Any(ZLuaStack<Any>::Get(L, -1)));
            }
        }
        lua_pop(L, 1);
    }
    lua_settop(L, top);

    for (const std::string& name : stored)
        if (!declared.count(name))
            DynamicObject->SetField(name, Any());
}

void ZComponentScript::BindListeners()
{
    // A listener dropped on removal stays in a delivery under way, which may outlive this component.
    using S = ZComponentScript;
    UpdateListener<ZEventListenerMouse, ZMouseEvent>(
        mMouseListener, mOnMouseEvent.IsValid(),
        OwnerCallback<ZMouseEvent>(this, [](S& self, ZMouseEvent* event) { self.CallEventHook(self.mOnMouseEvent, event); }));
    UpdateListener<ZEventListenerKeyboard, ZKeyboardEvent>(
        mKeyboardListener, mOnKeyboardEvent.IsValid(),
        OwnerCallback<ZKeyboardEvent>(
            this, [](S& self, ZKeyboardEvent* event) { self.CallEventHook(self.mOnKeyboardEvent, event); }));
    UpdateListener<ZEventListenerTouch, ZTouchEvent>(
        mTouchListener, mOnTouchEvent.IsValid(),
        OwnerCallback<ZTouchEvent>(this, [](S& self, ZTouchEvent* event) { self.CallEventHook(self.mOnTouchEvent, event); }));
    UpdateListener<ZEventListenerInputAction, ZInputActionEvent>(
        mInputActionListener, mOnInputActionEvent.IsValid(),
        OwnerCallback<ZInputActionEvent>(
            this, [](S& self, ZInputActionEvent* event) { self.CallEventHook(self.mOnInputActionEvent, event); }));
}

template <typename TEvent>
void ZComponentScript::CallEventHook(const ZLuaProtectedFunction& hook, TEvent* event)
{
    if (!IsStarted())
        return;
    CallHook(hook, event);
    // The event lives on its sender's stack: a script that kept it reads it as destroyed.
    ZLuaObjectDestroyed(event);
}

void ZComponentScript::RemoveListeners()
{
    DropListener(mMouseListener);
    DropListener(mKeyboardListener);
    DropListener(mTouchListener);
    DropListener(mInputActionListener);
}

void ZComponentScript::Notify(const std::string& name, const std::string& text)
{
    if (IsStarted())
        CallHook(mOnNotification, name, text);
}

void ZComponentScript::ReportError(const char* message) const
{
    if (!message)
        return;
    const std::string text = "[ Path: '" + mScriptPath + "', Name: '" + mScriptName + "']: " + message;
    if (gPlatform)
        gPlatform->ShowError(text);
    LogError(text);
}

void ZComponentScript::SubscribeNotification(const std::string& name)
{
    mSubscribed = true;
    NotificationManager::Instance().Subscribe(name, this, [self = ZWeak<ZComponentScript>(this), name](Any payload) {
        if (ZComponentScript* live = self.Get())
            live->OnNotificationReceived(name, payload);
    });
}

void ZComponentScript::UnsubscribeNotification(const std::string& name)
{
    NotificationManager::Instance().Unsubscribe(name, this);
}

namespace
{
bool sInScriptPost = false;
} // namespace

ZComponentScript::ScriptPost::ScriptPost() : mPrevious(sInScriptPost)
{
    sInScriptPost = true;
}

ZComponentScript::ScriptPost::~ScriptPost()
{
    sInScriptPost = mPrevious;
}

void ZComponentScript::OnNotificationReceived(const std::string& name, const Any& payload)
{
    if (!mEnvironment || !mOwnerObject.IsValid())
        return;
    const ZLuaReference receive = mEnvironment->Get("OnNotificationReceive");
    if (receive.GetType() != LUA_TFUNCTION)
        return;
    // What the receiver posts through the engine is the engine's post, not the script's.
    const bool raise = sInScriptPost;
    sInScriptPost = false;
    struct Restore
    {
        bool mValue;
        ~Restore() { sInScriptPost = mValue; }
    } restore{ raise };
    // The receiver may remove this component; its error is still reported with its path and name.
    const ptr<ZComponentScript> keep = KeepAlive(this);
    const ZLuaCallResult result = ZLuaProtectedFunction(receive).Call(name, payload);
    if (result.mOk)
        return;
    if (raise)
        throw ZLuaError(result.mError);
    // With no script below, the error is reported like a hook's, and the frame goes on.
    ReportError(result.mError.c_str());
}

void ZComponentScript::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZComponent, ZComponentScript>()
        .AddBase<ZDynamicObjectProtocol, ZComponentScript>()
        .AddStaticMethod("RegisterTypeLua", &ZComponentScript::RegisterTypeLua)
        .AddConstructor<ZComponentScript>()
        .AddProperty("Script", &ZComponentScript::GetScript, &ZComponentScript::SetScript, {"FilePath"})
        .AddField("mScriptName", &ZComponentScript::mScriptName, {"ReadOnly"});
    // The file dialog's filter: its name, then the extension.
    meta.FindMember("Script")->SetAttribute("FilePath", Any(std::vector<std::string>{ "Lua", "lua" }));
}

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentScript>("ZComponentScript", &ZComponentScript::Reflect);
    ZLuaFillObjectOperations<ZComponentScript>(GetMetaData<ZComponentScript>()->GetTypeOperations());
    ZLuaTypeOf<ZMouseEvent>()->mReportsDestruction = true;
    ZLuaTypeOf<ZKeyboardEvent>()->mReportsDestruction = true;
    ZLuaTypeOf<ZTouchEvent>()->mReportsDestruction = true;
    ZLuaTypeOf<ZInputActionEvent>()->mReportsDestruction = true;
    return true;
}();
} // namespace
