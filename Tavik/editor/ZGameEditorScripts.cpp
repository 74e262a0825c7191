// Scripts post and hear notifications and run functions later through the task list, the first step
// of every application update. A failing scheduled function is logged ("LUA: " + message) and the
// task list goes on; an interval of 0 ms fires at most once per update.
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

void RegisterApplicationScripts(lua_State* L)
{
    ZLuaSetFunction(L, "ExitApplication", [] {
        if (gApplication)
            gApplication->RequestExit();
    });
}

void RegisterNotificationScripts(lua_State* L)
{
    ZLuaSetFunction(L, "NotificationManager_SubscribeComponent",
                    [](ZComponentScript* component, const std::string& name) {
                        if (component && !name.empty())
                            component->SubscribeNotification(name);
                    });
    ZLuaSetFunction(L, "NotificationManager_UnsubscribeComponent",
                    [](ZComponentScript* component, const std::string& name) {
                        if (component && !name.empty())
                            component->UnsubscribeNotification(name);
                    });
    ZLuaSetFunction(L, "NotificationManager_Notify", [](const std::string& name, const Any* payload) {
        NotificationManager::Instance().Notify(name, payload ? Any(*payload) : Any());
    });
    ZLuaSetFunction(L, "ZUtils_ScheduleOnce",
                    [](const ZLuaFunction& callback, int delayMs) { Schedule(callback, delayMs, false); });
    ZLuaSetFunction(L, "ZUtils_ScheduleInterval",
                    [](const ZLuaFunction& callback, int intervalMs) { Schedule(callback, intervalMs, true); });
}

void RegisterEditorSceneScripts(lua_State* L, ZGameEditorScene* scene)
{
    ZLuaSetFunction(L, "StartScene", [scene] { scene->StartScene(); });
    ZLuaSetFunction(L, "StopScene", [scene] { scene->StopScene(); });
    ZLuaSetFunction(L, "IsSceneStarted", [scene] { return scene->IsSceneStarted(); });
    ZLuaSetFunction(L, "LoadScene", [scene](const std::string& path) { scene->LoadScene(path); });
    ZLuaSetFunction(L, "HideEditor", [scene] { scene->HideEditor(); });
    ZLuaSetFunction(L, "ShowEditor", [scene] { scene->ShowEditor(); });
    ZLuaSetFunction(L, "SetActiveCamera", [scene](const std::string& name) { scene->SetActiveCameraByName(name); });
    ZLuaSetFunction(L, "GetActiveCamera", [scene]() -> ZNode2D* { return scene->GetActiveCamera(); });
    ZLuaSetFunction(L, "ZLevelUtils_LoadLevel", [scene](const std::string& path) -> ZNode2D* {
        return scene->HoldForScript(scene->LoadLevel(path));
    });
    ZLuaSetFunction(L, "ZLevelUtils_LoadLevelAsync", [scene](const std::string& path, const ZLuaFunction& callback) {
        scene->LoadLevelAsync(path, [scene, callback](ZNode2D* level) {
            scene->HoldForScript(level);
            if (!callback.IsStateAlive())
                return;
            const ZLuaCallResult result = static_cast<const ZLuaProtectedFunction&>(callback).Call(level);
            if (!result.mOk)
                std::printf("LUA ERROR: %s\n", result.mError.c_str());
        });
    });
    ZLuaSetFunction(L, "ZUtils_RefreshTreeView", [scene] { scene->RefreshTreeView(); });
    ZLuaSetFunction(L, "GetCurrentPath", [scene] { return scene->GetScenePath(); });
    ZLuaSetFunction(L, "GetCurrentSceneName", [scene] { return GetFileBaseName(scene->GetScenePath()); });
    ZLuaSetFunction(L, "ZUtils_GetUniqueName",
                    [scene](const std::string& base) { return scene->GetNameGenerator().GetUniqueName(base); });
    ZLuaSetFunction(L, "SetColorRecursively",
                    [](ZNode2D* node, const ZColor& color) { ZGameEditorScene::SetColorRecursively(node, color); });
}
