// Global script functions that the editor scene registers: the application's, the notification and
// scheduling ones and the editor scene's own. Each group registers on the given state.
#pragma once

#include <string>

struct lua_State;
class ZGameEditorScene;
class ZNode2D;

// "ExitApplication".
void RegisterApplicationScripts(lua_State* L);
// "NotificationManager_SubscribeComponent", "NotificationManager_UnsubscribeComponent",
// "NotificationManager_Notify", "ZUtils_ScheduleOnce", "ZUtils_ScheduleInterval".
void RegisterNotificationScripts(lua_State* L);
// "StartScene", "StopScene", "IsSceneStarted", "LoadScene", "HideEditor", "ShowEditor",
// "SetActiveCamera", "GetActiveCamera", "ZLevelUtils_LoadLevel", "ZLevelUtils_LoadLevelAsync",
// "ZUtils_RefreshTreeView", "GetCurrentPath", "GetCurrentSceneName", "ZUtils_GetUniqueName",
// "SetColorRecursively", all bound to `scene`.
void RegisterEditorSceneScripts(lua_State* L, ZGameEditorScene* scene);

// Calls a script global when it exists and is a function. The call is protected: an error is logged
// as "LUA ERROR: " and the message, and the caller carries on. False when nothing ran cleanly.
bool CallScriptGlobal(const char* name);
bool CallScriptGlobal(const char* name, ZNode2D* node);
bool CallScriptGlobal(const char* name, const std::string& text);
