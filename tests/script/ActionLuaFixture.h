// A fixture for script tests of easing and actions: the host with every script type registered, a
// runner that returns what the script printed, and readers of globals.
#pragma once

#include "core/ZTypeManager.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "script/ZLuaReference.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>

class ActionLuaFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZTypeManager::Instance().ReflectAllTypes();
        ztest::CaptureStdout quiet;
        ZComponentScript::RegisterLuaTypes();
        quiet.Finish();
    }

    std::string Run(const std::string& text)
    {
        ztest::CaptureStdout capture;
        ZLua::Instance().RunString(text, nullptr);
        return capture.Finish();
    }
    template <typename T>
    T Global(const char* name, T fallback = T())
    {
        return ZLuaTable::Globals(L).GetAs<T>(name, fallback);
    }

    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
};
