/*
 * Publishes the platform object to scripts in two steps. RegisterPlatformLua sets up the class,
 * the global object and the platform names; RegisterPlatformIsPCLua later adds one more method to
 * that same class, so it has to run second and on the same state.
 */
#include "script/ZPlatformLua.h"

#include "platform/ZPlatform.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaState.h"

void RegisterPlatformLua(ZLuaState* state)
{
    if (!state)
        return;
    lua_State* L = state->GetLuaState();
    ZLuaClass<ZPlatform>(L, "ZPlatform")
        .Method("GetWindowWidth", &ZPlatform::GetWindowWidth)
        .Method("GetWindowHeight", &ZPlatform::GetWindowHeight)
        .Method("GetScreenDiagonal", &ZPlatform::GetScreenDiagonal)
        .Method("GetScreenDPI", &ZPlatform::GetScreenDPI)
        .Method("MinimizeApplication", &ZPlatform::MinimizeApplication)
        .Method("OpenURL", &ZPlatform::OpenURL)
        .Method("IsInputLocked", &ZPlatform::IsInputLocked)
        .Method("LockInput", &ZPlatform::LockInput)
        .Method("GetDefaultLocale", &ZPlatform::GetDefaultLocale)
        .Method("CheckBuildFlag", &ZPlatform::CheckBuildFlag)
        .Method("GetPlatformType", &ZPlatform::GetPlatformType)
        .Method("GetScreenSafeArea", &ZPlatform::GetScreenSafeArea);
    // Reads gPlatform at this moment, so the platform object has to be set before registration.
    ZLuaSetGlobal(L, "gPlatform", gPlatform);
    // The values are cast from the C++ enumerators, so renumbering ZPlatformType carries over to
    // scripts without an edit here.
    ZLuaSetEnum(L, "ZPlatformType",
                {{"Android", static_cast<lua_Integer>(ZPlatformType::Android)},
                 {"iOS", static_cast<lua_Integer>(ZPlatformType::iOS)},
                 {"PC", static_cast<lua_Integer>(ZPlatformType::PC)},
                 {"MacOS", static_cast<lua_Integer>(ZPlatformType::MacOS)},
                 {"Unknown", static_cast<lua_Integer>(ZPlatformType::Unknown)}});
}

void RegisterPlatformIsPCLua(ZLuaState* state)
{
    if (!state)
        return;
    // Extend is given no class name: it adds to the class RegisterPlatformLua named.
    ZLuaClass<ZPlatform>::Extend(state->GetLuaState()).Method("IsPC", &ZPlatform::IsPC);
}
