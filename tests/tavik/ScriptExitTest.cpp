// What scripts still hold when the program exits: the Lua host closes among the static objects, and
// the objects scripts made go with it, after services they use may have been made.
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
using ScriptExitDeathTest = ztest::LuaTest;
} // namespace

TEST_F(ScriptExitDeathTest, ObjectsScriptsMadeAndKeptAreReleasedAtExitWithoutTouchingFreedServices)
{
    // The creature and the body reach the physics world as they go; the world is made only here,
    // after the host, so it would be destroyed first.
    EXPECT_EXIT(
        {
            const std::string out = Run("creature = ZComponentTavik.new() body = ZBody.new()");
            std::fputs(out.c_str(), stderr);
            std::exit(out.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}
