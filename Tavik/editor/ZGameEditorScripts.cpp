// The notification and scheduling globals, the lookup of a global by name across the groups and the
// protected call of a script global. Scripts post and hear notifications and run functions later
// through the task list, the first step of every application update. A failing scheduled function is
// logged ("LUA: " + message) and the task list goes on; an interval of 0 ms fires at most once per update.
#include "editor/ZGameEditorScripts.h"

#include "core/NotificationManager.h"
#include "core/ZLog.h"
#include "core/ZTask.h"
#include "core/ZTaskManager.h"
#include "core/ZPathUtils.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScene.h"
#include "scene/ZCameraNode.h"
#include "script/ZLua.h"
#include "platform/ZApplicationInterface.h"
#include "script/ZComponentScript.h"
#include "script/ZLuaBind.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// Runs a scheduled function; false when it failed or the script state is gone.
bool RunScheduled(const ZLuaFunction& function, bool& truthy)
{
    truthy = false;
    const ZLuaCallResult result = static_cast<const ZLuaProtectedFunction&>(function).Call();
    if (!result.mOk)
    {
        LogError("LUA: " + result.mError);
        return false;
    }
    if (!result.mResults.empty() && result.mResults[0].IsStateAlive())
    {
        lua_State* L = result.mResults[0].GetState();
        result.mResults[0].Push(L);
        truthy = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
    }
    return true;
}

// A task that calls the function once its elapsed time reaches the delay or interval; a one-shot task
// then finishes, a repeating one finishes when the function returns a true value.
void Schedule(const ZLuaFunction& callback, int milliseconds, bool repeating)
{
    const double wait = milliseconds * 0.001;
    ZTaskManager::Instance().Add(std::make_shared<ZTask>(
        [callback, wait, repeating](ZTask* task) {
            if (!callback.IsStateAlive())
            {
                task->Finish();
                return;
            }
            if (static_cast<double>(task->GetElapsed()) < wait)
                return;
            bool done = false;
            const bool ran = RunScheduled(callback, done);
            if (!repeating || (ran && done))
                task->Finish();
        },
        milliseconds));
}

template <typename... Args>
bool CallGlobal(const char* name, const Args&... args)
{
    ZLuaState* state = ZLua::Instance().GetState();
    if (!state)
        return false;
    lua_State* L = state->GetLuaState();
    lua_getglobal(L, name);
    if (lua_type(L, -1) != LUA_TFUNCTION)
    {
        lua_pop(L, 1);
        return false;
    }
    const ZLuaProtectedFunction function = ZLuaProtectedFunction(ZLuaReference::PopFrom(L));
    const ZLuaCallResult result = function.Call(args...);
    if (!result.mOk)
    {
        std::printf("LUA ERROR: %s\n", result.mError.c_str());
        return false;
    }
    return true;
}
} // namespace

bool CallScriptGlobal(const char* name)
{
    return CallGlobal(name);
}

bool CallScriptGlobal(const char* name, ZNode2D* node)
{
    return CallGlobal(name, node);
}

bool CallScriptGlobal(const char* name, const std::string& text)
{
    return CallGlobal(name, text);
}

const std::vector<ZScriptGlobal>& NotificationScriptGlobals()
{
    static const std::vector<ZScriptGlobal> globals = {
        ZSCRIPT_GLOBAL("NotificationManager_SubscribeComponent",
                       [](ZComponentScript* component, const std::string& name) {
                           if (component && !name.empty())
                               component->SubscribeNotification(name);
                       }),
        ZSCRIPT_GLOBAL("NotificationManager_UnsubscribeComponent",
                       [](ZComponentScript* component, const std::string& name) {
                           if (component && !name.empty())
                               component->UnsubscribeNotification(name);
                       }),
        ZSCRIPT_GLOBAL("NotificationManager_Notify",
                       [](const std::string& name, const Any* payload) {
                           const ZComponentScript::ScriptPost post;
                           NotificationManager::Instance().Notify(name, payload ? Any(*payload) : Any());
                       }),
        ZSCRIPT_GLOBAL("ZUtils_ScheduleOnce",
                       [](const ZLuaFunction& callback, int delayMs) { Schedule(callback, delayMs, false); }),
        ZSCRIPT_GLOBAL("ZUtils_ScheduleInterval",
                       [](const ZLuaFunction& callback, int intervalMs) { Schedule(callback, intervalMs, true); }),
    };
    return globals;
}

namespace
{
const ZScriptGlobal* FindScriptGlobal(const char* name)
{
    for (const std::vector<ZScriptGlobal>* group : { &SceneScriptGlobals(), &ValueScriptGlobals(), &NotificationScriptGlobals(), &NodeScriptGlobals(),
                                                        &PhysicsScriptGlobals() })
    {
        for (const ZScriptGlobal& global : *group)
        {
            if (std::strcmp(global.mName, name) == 0)
                return &global;
        }
    }
    return nullptr;
}
} // namespace

bool IsPendingScriptGlobal(const char* name)
{
    return FindScriptGlobal(name) == nullptr;
}

void BindScriptGlobal(lua_State* L, const char* name, ZGameEditorScene* scene)
{
    if (const ZScriptGlobal* global = FindScriptGlobal(name))
    {
        global->mBind(L, name, scene);
        return;
    }
    // A binding of the script area that registered the name already stays.
    lua_getglobal(L, name);
    const bool bound = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!bound)
        ZLuaSetFunction(L, name, [] {});
}

void RegisterApplicationScripts(lua_State* L)
{
    BindScriptGlobal(L, "ExitApplication", nullptr);
}

void RegisterNotificationScripts(lua_State* L)
{
    for (const ZScriptGlobal& global : NotificationScriptGlobals())
        global.mBind(L, global.mName, nullptr);
}
