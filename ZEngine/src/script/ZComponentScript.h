// ZComponentScript: runs one Lua file on a node. Each component has its own environment, in which the
// script sees itself as "mSelf" and its node as "mOwner"; the script's "Properties" live in the
// component's dynamic object, so they are saved with the scene and edited per instance; the script's
// hook functions hear the node's life-cycle, updates, input events and notifications.
// Main thread only.
#pragma once

#include "core/ZDynamicObject.h"
#include "core/ptr.h"
#include "scene/ZComponent.h"
#include "script/ZLuaReference.h"

#include <memory>
#include <set>
#include <string>

class ZEventListenerMouse;
class ZEventListenerTouch;
class ZEventListenerKeyboard;
class ZEventListenerInputAction;
class ZLuaState;
class ZMetaData;

// Every type bound for scripts by ZComponentScript::RegisterLuaTypes: the input and platform classes
// and each reflected class whose "RegisterTypeLua" has run. A node of a class in this set reaches its
// scripts typed as its own class; any other node as "ZNode2D".
extern std::set<ZMetaData*> gLuaRegisteredTypes;

class ZComponentScript : public ZComponent, public ZDynamicObjectProtocol
{
public:
    ZComponentScript();
    ~ZComponentScript() override;
    ZMetaData* GetMetaData() const override;

    void OnStart() override;
    void OnStop() override;
    void OnReset() override;
    void OnAdd() override;
    void OnRemove() override;
    void OnUpdate(float dt) override;

    std::string GetScript() const { return mScriptPath; }
    // (Re)loads: the old script hears "OnReload", the file runs in a fresh environment, then "OnLoad".
    void SetScript(const std::string& path);
    // Rebinds "mSelf", "mOwner", the properties, the hooks and the input listeners.
    void Refresh();
    // "[ Path: '…', Name: '…']: " + message to the platform's error display and the error log.
    void ReportError(const char* message) const;
    // Borrowed; null only after the script state is gone.
    const ZLuaTable* GetScriptEnvironment() const { return mEnvironment.get(); }
    // Calls "OnNotification" with the two texts while the component is started.
    void Notify(const std::string& name, const std::string& text);
    const std::string& GetScriptName() const { return mScriptName; }
    // The node and the component as script values; empty until the first refresh with an owner.
    const ZLuaReference& GetOwnerObject() const { return mOwnerObject; }
    const ZLuaReference& GetSelfObject() const { return mSelfObject; }

    // Subscribes this component to a notification: the script's "OnNotificationReceive" gets the name
    // and the payload. Entries are not merged; all of them go with the component.
    void SubscribeNotification(const std::string& name);
    void UnsubscribeNotification(const std::string& name);

    // Held while a script posts a notification: an error in "OnNotificationReceive" then comes out as
    // a thrown ZLuaError, which reaches the posting script. Posts made by the engine (and by engine
    // code that a receiver calls) report the error as a hook's error instead.
    class ScriptPost
    {
    public:
        ScriptPost();
        ~ScriptPost();
        ScriptPost(const ScriptPost&) = delete;
        ScriptPost& operator=(const ScriptPost&) = delete;

    private:
        bool mPrevious;
    };

    static void RegisterTypeLua(ZLuaState* state);
    // Binds input, platform and services, runs every reflected "RegisterTypeLua", then
    // "scripts/root.lua". Only the first call does anything.
    static void RegisterLuaTypes();

    static void Reflect(ZMetaData& meta);

private:
    template <typename... Args>
    void CallHook(const ZLuaProtectedFunction& hook, const Args&... args);
    template <typename TEvent>
    void CallEventHook(const ZLuaProtectedFunction& hook, TEvent* event);
    bool CanCall(const ZLuaProtectedFunction& hook) const;
    void BindProperties();
    void BindListeners();
    void RemoveListeners();
    void OnNotificationReceived(const std::string& name, const Any& payload);

    std::string mScriptPath;
    std::string mScriptName;
    std::unique_ptr<ZLuaTable> mEnvironment;

    ZLuaProtectedFunction mOnUpdate;
    ZLuaProtectedFunction mOnAdd;
    ZLuaProtectedFunction mOnRemove;
    ZLuaProtectedFunction mOnStart;
    ZLuaProtectedFunction mOnStop;
    ZLuaProtectedFunction mOnReset;
    ZLuaProtectedFunction mOnMouseEvent;
    ZLuaProtectedFunction mOnTouchEvent;
    ZLuaProtectedFunction mOnKeyboardEvent;
    ZLuaProtectedFunction mOnInputActionEvent;
    ZLuaProtectedFunction mOnNotification;
    ZLuaProtectedFunction mOnLoad;
    ZLuaProtectedFunction mOnReload;

    ptr<ZEventListenerMouse> mMouseListener;
    ptr<ZEventListenerTouch> mTouchListener;
    ptr<ZEventListenerKeyboard> mKeyboardListener;
    ptr<ZEventListenerInputAction> mInputActionListener;

    ZLuaReference mOwnerObject;
    ZLuaReference mSelfObject;
    bool mSubscribed = false;
};
