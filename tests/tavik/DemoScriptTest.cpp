// The demo's scripts in a headless run of the real start-up: root.lua runs while the script API is
// registered, and the script component on the demo's star moves it, bobs it with an eased action,
// turns on a key and hears the notification it scheduled for itself.
#include "DemoShellTest.h"

#include "application/ZApplication.h"
#include "platform/ZKey.h"
#include "platform/ZKeyboardEvent.h"
#include "resources/ZResourceManager.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "scene/ZSceneManager.h"
#include "game/ZComponentTavik.h"
#include "script/ZLua.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
class DemoScriptTest : public DemoShellTest
{
protected:
    static ZNode2D* Star() { return Find("star"); }
};
} // namespace

TEST_F(DemoScriptTest, RootScriptRunsAndTheStarsScriptMovesItTurnsOnSpaceAndHearsItsPing)
{
    SetFrameStep(0.1);
    ztest::CaptureStdout capture;
    StartDemo();
    Frames(2);
    ZNode2D* star = Star();
    float home = 0.0f;
    float moved = 0.0f;
    float turned = 0.0f;
    float bobbed = 0.0f;
    size_t actions = 0;
    if (star)
    {
        home = star->GetPosition().x;
        Frames(3);
        moved = star->GetPosition().x;
        bobbed = star->GetPosition().y;
        actions = star->GetRunningActionsCount();
        ZKeyboardEvent space(ZKeyboardEventType::KeyDown, KEY_SPACE);
        gApplication->DispatchKeyboardEvent(&space);
        Frames(5);
        turned = star->GetPosition().x;
    }
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string out = capture.Finish();

    ASSERT_NE(star, nullptr) << out;
    EXPECT_GT(moved, home) << "the script moves its node";
    EXPECT_LT(turned, moved) << "space turns it round";
    EXPECT_GT(bobbed, 720.5f) << "the bob lifts it from its home height";
    EXPECT_LE(bobbed, 744.01f) << "by at most the bob's height";
    EXPECT_EQ(actions, 1u) << "the endless bob runs on it";
    // The loader thread prints between these lines, even between a script's text and the line break
    // that print writes after it, so each text is looked for on its own.
    EXPECT_LT(out.find("[MSG] Executing 'root.lua'"), out.find("[demo] root.lua loaded on platform 1")) << out;
    for (const char* line : {"[demo] root.lua loaded on platform 1", "[demo] Mover started on star",
                             "[demo] Mover turned round", "[demo] Mover heard Demo:Ping: spin",
                             "[demo] game manager started on "})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    EXPECT_EQ(out.find("[ERR]"), std::string::npos) << out;
    EXPECT_NE(star->GetRotation(), 0.0f) << "the ping made it spin";
    // The game manager keeps its count of runs in the writable folder.
    std::ifstream runs(mWritable + "/demo_runs.txt");
    std::string count;
    runs >> count;
    ASSERT_FALSE(count.empty());
    EXPECT_NE(out.find(", run " + count), std::string::npos) << "the last start read back what it wrote\n" << out;
}

TEST_F(DemoScriptTest, TheScriptsBuildTheHudAndFollowTheHealth)
{
    SetFrameStep(0.1);
    ztest::CaptureStdout capture;
    StartDemo();
    Frames(3);
    const std::string hudBefore = Hud();
    auto* creature = Find("tavik") ? dynamic_cast<ZComponentTavik*>(Find("tavik")->GetComponent("Tavik")) : nullptr;
    if (creature)
        creature->Hit(creature->GetMaxHealth() * 0.5f);
    Frames(3);
    const std::string hudHurt = Hud();
    const bool placeholdersHidden =
        Find("lives") && !Find("lives")->IsVisible() && Find("heart") && !Find("heart")->IsVisible();
    const bool canvasShown = Find("hud") && Find("hud")->IsVisible();
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string out = capture.Finish();

    ASSERT_NE(creature, nullptr) << out;
    EXPECT_EQ(hudBefore, "3 hearts, Stars 0") << out;
    EXPECT_EQ(hudHurt, "2 hearts, Stars 0") << "half the health leaves two of three hearts\n" << out;
    EXPECT_TRUE(placeholdersHidden) << "the script's hearts stand in for the scene's placeholders";
    EXPECT_TRUE(canvasShown) << "the HUD canvas, hidden outside play, shows while play runs";
    EXPECT_NE(out.find("[demo] HUD built: 3 hearts and a star counter"), std::string::npos) << out;
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    EXPECT_EQ(out.find("[ERR]"), std::string::npos) << out;
}
