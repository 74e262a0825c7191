// The script side of the platform object: the class "ZPlatform" with its members, the global
// "gPlatform" and the enumeration "ZPlatformType". The platform is no reflected class: the start-up
// registration (ZComponentScript::RegisterLuaTypes) calls this itself.
#pragma once

class ZLuaState;

void RegisterPlatformLua(ZLuaState* state);
// "IsPC", added to the platform class after root.lua ran (the editor scene's registration).
void RegisterPlatformIsPCLua(ZLuaState* state);
