// Global script functions that the editor scene registers: the application's and the notification
// and scheduling ones. Each group registers on the given state.
#pragma once

struct lua_State;

// "ExitApplication".
void RegisterApplicationScripts(lua_State* L);
// "NotificationManager_SubscribeComponent", "NotificationManager_UnsubscribeComponent",
// "NotificationManager_Notify", "ZUtils_ScheduleOnce", "ZUtils_ScheduleInterval".
void RegisterNotificationScripts(lua_State* L);
