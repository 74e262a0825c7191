/*
 * Runs short Lua chunks against a platform object of known size and compares the text that comes
 * back. The fixture puts its own object behind the engine's global pointer, registers the bindings
 * in a Lua state of its own and puts the old pointer back afterwards.
 */
#include "platform/ZPlatformLinux.h"
#include "script/ZLuaState.h"
#include "script/ZPlatformLua.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

namespace
{
class PlatformLuaTest : public ztest::LuaTest
{
protected:
    PlatformLuaTest() : LuaTest(OwnState{}) {}
    void SetUp() override
    {
        mPrevious = gPlatform;
        // The pointer is swapped before the bindings are registered, so scripts meet the 640 by
        // 360 object.
        gPlatform = &mPlatform;
        mPlatform.SetWindowSize(640, 360);
        RegisterPlatformLua(mOwnState.get());
    }
    void TearDown() override { gPlatform = mPrevious; }

    ZPlatformLinux mPlatform;
    ZPlatform* mPrevious = nullptr;
};
} // namespace

TEST_F(PlatformLuaTest, MembersReachThePlatformObject)
{
    struct Case
    {
        const char* chunk;
        const char* result;
    };
    // Lua's .. joins the enum numbers as text: Android 0, iOS 2, PC 1, MacOS 3 and Unknown 4 give
    // "02134".
    const Case cases[] = {
        {"return gPlatform:GetWindowWidth()", "640"},
        {"return gPlatform:GetWindowHeight()", "360"},
        {"return gPlatform:GetScreenDPI()", "-1.0"},
        {"return gPlatform:GetPlatformType() == ZPlatformType.PC", "true"},
        {"return ZPlatformType.Android .. ZPlatformType.iOS .. ZPlatformType.PC .. ZPlatformType.MacOS .. "
         "ZPlatformType.Unknown",
         "02134"},
        {"return gPlatform:IsInputLocked()", "false"},
        {"return type(gPlatform:GetScreenSafeArea())", "userdata"},
        {"gPlatform:MinimizeApplication() gPlatform:CheckBuildFlag() return 1", "1"},
        {"return type(gPlatform.GetDefaultLocale)", "function"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.result) << c.chunk;
}

TEST_F(PlatformLuaTest, OpenUrlAndInputLockFromScripts)
{
    {
        // The capture lives in its own block so that it ends before the later checks.
        ztest::CaptureStdout capture;
        EXPECT_EQ(Eval("gPlatform:OpenURL('https://example.org') return 0"), "0");
        EXPECT_EQ(capture.Finish(), "Trying to open URL: 'https://example.org'\n");
    }
    EXPECT_EQ(Eval("gPlatform:LockInput(true) return gPlatform:IsInputLocked()"), "true");
    EXPECT_EQ(Eval("gPlatform:LockInput(false) return gPlatform:IsInputLocked()"), "false");
    // Assigning to an enum entry must raise an error.
    EXPECT_NE(Eval("ZPlatformType.PC = 7 return 0").find("error: "), std::string::npos);
}
