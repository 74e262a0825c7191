#include "resources/ZResourceManager.h"
#include "scene/ZSprite2D.h"
#include "script/ZLuaState.h"
#include "script/ZSprite2DLua.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

namespace
{
class SpriteLuaTest : public ztest::LuaTest
{
protected:
    SpriteLuaTest() : LuaTest(OwnState{}) {}
    void SetUp() override { RegisterSprite2DLua(mOwnState.get()); }
};
} // namespace

TEST_F(SpriteLuaTest, ScriptsMakeSpritesAndSetTheirTextures)
{
    ztest::MountedRoots roots;
    ztest::CaptureStdout quiet;
    EXPECT_EQ(Eval("local s = ZSprite2D.new(); return s:GetTexturePath()"), "");
    // A path that names no image still gives the sprite a texture object, which never loads.
    EXPECT_EQ(Eval("local s = ZSprite2D.new(); s:SetTextureSync('lua\\\\missing.png'); return s:GetTexturePath()"),
              "lua/missing.png");
    EXPECT_EQ(Eval("local s = ZSprite2D.new(); s:SetTexture('lua/later.png'); return s:GetTexturePath()"),
              "lua/later.png");
    EXPECT_NE(Eval("return ZSprite2D.new():SetTexture()").find("error"), std::string::npos);
    // The background load must end while the roots it reads are still mounted.
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    quiet.Finish();
}
