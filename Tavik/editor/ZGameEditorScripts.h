// Global script functions that the editor scene registers. Each group (the scene, play and
// application functions; values, containers, configuration and stored content; notifications and
// scheduled calls) is a table of named bindings, and the editor scene's registration names them in
// its fixed order (ZGameEditorGUI.cpp).
#pragma once

#include <string>
#include <vector>

struct lua_State;
class ZGameEditorScene;
class ZNode2D;

// One global: its name and how it binds on a state. `scene` is the editor scene the scene-bound
// globals act on; the others ignore it.
struct ZScriptGlobal
{
    const char* mName;
    void (*mBind)(lua_State* L, const char* name, ZGameEditorScene* scene);
};

// Declares a table entry: the body is the callable bound under the name, with `scene` in reach.
#define ZSCRIPT_GLOBAL(name, ...)                                                                  \
    ZScriptGlobal                                                                                  \
    {                                                                                              \
        name, [](lua_State* L, const char* bound, ZGameEditorScene* scene) {                       \
            (void)scene;                                                                           \
            ZLuaSetFunction(L, bound, __VA_ARGS__);                                                \
        }                                                                                          \
    }

const std::vector<ZScriptGlobal>& SceneScriptGlobals();
const std::vector<ZScriptGlobal>& ValueScriptGlobals();
const std::vector<ZScriptGlobal>& NotificationScriptGlobals();
const std::vector<ZScriptGlobal>& NodeScriptGlobals();
const std::vector<ZScriptGlobal>& PhysicsScriptGlobals();

// Members of the node class that only calls made after root.lua see: "WorldToLocalR",
// "LocalToWorldR", "GetPositionR", "GetWorldPositionR", "GetSizeR", "DetachFromParent",
// "GetSizeInPointsR"; and "SetColor" bound once more to the node's own colour setter.
void RegisterNodeLateMembers(lua_State* L);
void RegisterNodeColorMember(lua_State* L);

// Binds the global of that name from the group that holds it. A name whose body lives in a part of
// the game that is not built yet is bound to a function that does nothing and gives nothing back.
void BindScriptGlobal(lua_State* L, const char* name, ZGameEditorScene* scene);
// The names that BindScriptGlobal binds to the function that does nothing.
bool IsPendingScriptGlobal(const char* name);

// A path a script names: relative and never climbing out of the root it is joined to. Any other is
// refused with a logged error that names the function.
bool IsScriptDataPath(const char* function, const std::string& path);

// "ExitApplication".
void RegisterApplicationScripts(lua_State* L);
// "NotificationManager_SubscribeComponent", "NotificationManager_UnsubscribeComponent",
// "NotificationManager_Notify", "ZUtils_ScheduleOnce", "ZUtils_ScheduleInterval".
void RegisterNotificationScripts(lua_State* L);

// Calls a script global when it exists and is a function. The call is protected: an error is logged
// as "LUA ERROR: " and the message, and the caller carries on. False when nothing ran cleanly.
bool CallScriptGlobal(const char* name);
bool CallScriptGlobal(const char* name, ZNode2D* node);
bool CallScriptGlobal(const char* name, const std::string& text);
