/*
 * Gives script tests a Lua state, either the shared host's or a private one, and runs text on it
 * with output and errors returned as strings. On the host's state the constructor records the
 * names of the string-keyed globals, and the destructor compares against them to clear what the
 * test added. Run captures standard output around the host's runner or around Error, while Error
 * and Eval call Lua directly and leave the stack as they found it.
 */
#include "support/LuaTest.h"

#include "core/ZTypeManager.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "script/ZLuaError.h"
#include "script/ZLuaUsertype.h"
#include "support/CaptureOutput.h"

#include <cstdio>
#include <vector>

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
    {
        ADD_FAILURE() << "the script state is closed";
        return;
    }
    lua_pushglobaltable(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        // Drops the value but keeps the key, which lua_next needs for its next step. The key's
        // type is tested first because lua_tostring would turn a number key into a string in place
        // and break the traversal.
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING)
            mGlobalsBefore.insert(lua_tostring(L, -1));
    }
    lua_pop(L, 1);
}

void BindWatch(lua_State* L)
{
    lua_pushcfunction(L, [](lua_State* state) -> int {
        ZLuaObjectBlock* block = ZLuaGetBlock(state, 1);
        if (!block || !block->mObject || ZLuaIsDestroyed(block))
            return luaL_error(state, "watch: not a live object");
        ZLuaPushReference(state, block->mObject, block->mType);
        return 1;
    });
    lua_setglobal(L, "watch");
}

LuaTest::~LuaTest()
{
    // A private state closes with its owner, and the host's state may have been closed or replaced
    // during the test, which leaves L stale.
    if (mOwnState || !L || ZLua::Instance().GetState() == nullptr || ZLua::Instance().GetState()->GetLuaState() != L)
        return;
    // Values the test assigned to new globals go; tables and functions are classes and helpers that
    // registrations bind on first use, which later tests may rely on.
    std::vector<std::string> added;
    lua_pushglobaltable(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        const int type = lua_type(L, -1);
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING && type != LUA_TTABLE && type != LUA_TFUNCTION &&
            !mGlobalsBefore.count(lua_tostring(L, -1)))
            added.emplace_back(lua_tostring(L, -1));
    }
    for (const std::string& name : added)
    {
        lua_pushnil(L);
        lua_setfield(L, -2, name.c_str());
    }
    lua_pop(L, 1);
    // Collects now, so objects held only by the cleared globals are finalized here and not during
    // a later test.
    lua_gc(L, LUA_GCCOLLECT, 0);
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
        // Same form as the host's error line; the flush moves it out of the stdio buffer before
        // the capture ends.
        std::printf("LUA ERROR: %s", error.c_str());
        std::fflush(stdout);
    }
    return capture.Finish();
}

std::string LuaTest::Error(const std::string& text)
{
    // A failed load and a failed call each leave just the message on the stack, so one pop serves
    // both.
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
    // luaL_tolstring pushes the text above the result, hence two pops, after the copy. A chunk
    // that returns nothing reads "nil", and "return 1, 2" reads "1".
    std::string result = luaL_tolstring(L, -1, nullptr);
    lua_pop(L, 2);
    return result;
}
} // namespace ztest
