#include "support/LuaTest.h"

#include "core/ZTypeManager.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "script/ZLuaError.h"
#include "support/CaptureOutput.h"

#include <cstdio>

namespace ztest
{
LuaTest::LuaTest()
{
    ZTypeManager::Instance().ReflectAllTypes();
    CaptureStdout quiet;
    ZComponentScript::RegisterLuaTypes();
    quiet.Finish();
    ZLuaState* state = ZLua::Instance().GetState();
    L = state ? state->GetLuaState() : nullptr;
    if (!L)
        ADD_FAILURE() << "the script state is closed";
}

LuaTest::LuaTest(OwnState) : mOwnState(std::make_unique<ZLuaState>())
{
    L = mOwnState->GetLuaState();
    luaL_openlibs(L);
}

std::string LuaTest::Run(const std::string& text)
{
    CaptureStdout capture;
    if (!mOwnState)
    {
        ZLua::Instance().RunString(text, nullptr);
        return capture.Finish();
    }
    const std::string error = Error(text);
    if (!error.empty())
    {
        std::printf("LUA ERROR: %s", error.c_str());
        std::fflush(stdout);
    }
    return capture.Finish();
}

std::string LuaTest::Error(const std::string& text)
{
    if (luaL_loadstring(L, text.c_str()) != LUA_OK ||
        lua_pcall(L, 0, 0, 0) != LUA_OK)
    {
        std::string error = ZLuaErrorText(L, -1);
        lua_pop(L, 1);
        return error;
    }
    return std::string();
}

std::string LuaTest::Eval(const std::string& chunk)
{
    if (luaL_loadstring(L, chunk.c_str()) != LUA_OK ||
        lua_pcall(L, 0, 1, 0) != LUA_OK)
    {
        std::string error = ZLuaErrorText(L, -1);
        lua_pop(L, 1);
        return "error: " + error;
    }
    std::string result = luaL_tolstring(L, -1, nullptr);
    lua_pop(L, 2);
    return result;
}
} // namespace ztest
