// The creature in the demo level, run by the real headless start-up: it lands on the floor and rests
// there, and with the right arrow held it rolls to the right; its renderer draws it in the frame and its
// touch and game-controller controls are connected.
#include "DemoShellTest.h"

#include "core/NotificationManager.h"

#include "egl/ZEGLContext.h"
#include "game/ZComponentTavik.h"
#include "game/ZComponentTavikRender.h"
#include "game/ZComponentTavikTouchControls.h"
#include "game/ZTavikGamepadControls.h"
#include "game/ZTavikBody.h"
#include "linux/ZPlatformSetup.h"
#include "platform/ZKey.h"
#include "platform/ZTouchInput.h"
#include "resources/ZResourceManager.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class DemoCreatureTest : public DemoShellTest
{
protected:
    // The pixels of the frame last drawn in about the creature's colour (0.3, 0.7, 0.25).
    static int CreaturePixels()
    {
        const int w = gPlatform->GetWindowWidth();
        const int h = gPlatform->GetWindowHeight();
        const std::vector<uint8_t> pixels = ZEGLContext::ReadPixels(0, 0, w, h);
        int count = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            count += std::abs(pixels[i] - 77) <= 3 && std::abs(pixels[i + 1] - 179) <= 3 && std::abs(pixels[i + 2] - 64) <= 3;
        return count;
    }

    // The top of the demo's floor.
    static constexpr float kFloor = 208.0f;
};
} // namespace

TEST_F(DemoCreatureTest, TheCreatureRestsOnTheFloorAndRollsRightWithTheArrow)
{
    SetFrameStep(1.0 / 60.0);
    ztest::CaptureStdout capture;
    // A quarter of the design resolution: the creature's radius of 40 is 10 pixels.
    ZDeviceProfile profile;
    profile.mPointsWidth = 480;
    profile.mPointsHeight = 270;
    StartDemo(profile);
    Frames(60);
    ZNode2D* node = Find("tavik");
    ZComponentTavik* tavik = node ? dynamic_cast<ZComponentTavik*>(node->GetComponent("Tavik")) : nullptr;
    vec3 rest;
    vec3 rolled;
    bool touching = false;
    bool keyboard = false;
    float bodyTurn = 0.0f;
    int drawn = 0;
    int hidden = 0;
    int leftMode = -1;
    ZComponentTavik* padCreature = nullptr;
    if (tavik)
    {
        // Its script turns the left half of the screen into the floating stick; the pad is connected.
        if (auto* touch = dynamic_cast<ZComponentTavikTouchControls*>(node->GetComponent("TavikTouchControls")))
            leftMode = touch->GetLeftControl()->GetControlMode();
        if (auto* pad = dynamic_cast<ZTavikGamepadControls*>(node->GetComponent("TavikGamepadControls")))
            padCreature = pad->GetCreature();
        rest = node->GetPosition();
        touching = tavik->IsTouching();
        keyboard = tavik->IsKeyboardControlsEnabled();
        Key(ZKeyboardEventType::KeyDown, KEY_RIGHT);
        Frames(60);
        Key(ZKeyboardEventType::KeyUp, KEY_RIGHT);
        rolled = node->GetPosition();
        bodyTurn = tavik->GetBody()->GetRotation();
        drawn = CreaturePixels();
        // Without its body and hair the creature leaves no pixel of its colour: nothing else draws it.
        if (auto* render = dynamic_cast<ZComponentTavikRender*>(node->GetComponent("TavikRender")))
        {
            render->mDrawBody = render->mDrawHair = false;
            Frames(1);
            hidden = CreaturePixels();
        }
    }
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string out = capture.Finish();
    ASSERT_NE(tavik, nullptr) << out;
    EXPECT_TRUE(keyboard);
    EXPECT_EQ(leftMode, ZTavikInputControlMode::Touch);
    EXPECT_EQ(padCreature, tavik);
    EXPECT_TRUE(touching);
    const float radius = tavik->GetRadius();
    EXPECT_GT(rest.y, kFloor + radius * 0.3f) << rest.y;
    EXPECT_LT(rest.y, kFloor + radius * 1.1f) << rest.y;
    EXPECT_GT(rolled.x, rest.x + radius) << rest.x << " -> " << rolled.x;
    EXPECT_GT(rolled.y, kFloor) << rolled.y;
    // Rolling right turns the ring clockwise.
    EXPECT_GT(bodyTurn, 90.0f);
    EXPECT_GT(drawn, 150);
    EXPECT_EQ(hidden, 0) << drawn;
    EXPECT_EQ(out.find("[ERR]"), std::string::npos) << out;
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
}

// On the tablet (drawn at 1440 x 1080 pixels, controls doubled), a finger that lands on the left half
// and slides 600 pixels down squeezes the creature until it lifts: the 2 cm squeeze offset is about
// 292 of those pixels, the stick's base trails its 1.25 cm radius (about 183) behind the finger.
TEST_F(DemoCreatureTest, OnTheTabletADragDownTheLeftHalfSqueezes)
{
    SetFrameStep(1.0 / 60.0);
    ztest::CaptureStdout capture;
    ZDeviceProfile tablet;
    ASSERT_TRUE(tablet.LoadFromFile(ZORVANE_SOURCE_DIR "/platform/linux/devices/tablet.json"));
    // The program runs a profile on the phone platform, which knows the device's density.
    struct PlatformSwap
    {
        ~PlatformSwap() { delete ReplacePlatform(mPrevious); }
        ZPlatform* mPrevious;
    } swap{ ReplacePlatform(CreatePhonePlatform(tablet)) };
    StartDemo(tablet);
    Frames(30);
    std::vector<std::string> posted;
    for (const char* name : { "Tavik:SqueezeEnabled", "Tavik:SqueezeDisabled" })
        NotificationManager::Instance().Subscribe(name, &posted, [&posted, name](Any) { posted.push_back(name); });
    // Window pixels from the top-left corner.
    const int64_t id = 7;
    const float x = 500.0f;
    float y = 300.0f;
    ZTouchInput::TouchesBegan(1, &id, &x, &y);
    Frames(1);
    for (int step = 0; step < 10; ++step)
    {
        y += 60.0f;
        ZTouchInput::TouchesMoved(1, &id, &x, &y, nullptr, nullptr);
        Frames(1);
    }
    ZTouchInput::TouchesEnded(1, &id, &x, &y);
    Frames(1);
    NotificationManager::Instance().UnsubscribeAll(&posted);
    const std::string out = capture.Finish();
    ASSERT_NE(Find("tavik"), nullptr) << out;
    EXPECT_EQ(posted, (std::vector<std::string>{ "Tavik:SqueezeEnabled", "Tavik:SqueezeDisabled" })) << out;
}
