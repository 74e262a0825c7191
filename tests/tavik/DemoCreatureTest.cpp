// The creature in the demo level, run by the real headless start-up: it lands on the floor and rests
// there, and with the right arrow held it rolls to the right, its face turning with it.
#include "DemoShellTest.h"

#include "game/ZComponentTavik.h"
#include "game/ZTavikBody.h"
#include "platform/ZKey.h"
#include "resources/ZResourceManager.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class DemoCreatureTest : public DemoShellTest
{
protected:
    // The top of the demo's floor.
    static constexpr float kFloor = 208.0f;
};
} // namespace

TEST_F(DemoCreatureTest, TheCreatureRestsOnTheFloorAndRollsRightWithTheArrow)
{
    SetFrameStep(1.0 / 60.0);
    ztest::CaptureStdout capture;
    StartDemo();
    Frames(60);
    ZNode2D* node = Find("tavik");
    ZComponentTavik* tavik = node ? dynamic_cast<ZComponentTavik*>(node->GetComponent("Tavik")) : nullptr;
    vec3 rest;
    vec3 rolled;
    bool touching = false;
    bool keyboard = false;
    float faceTurn = 0.0f;
    float bodyTurn = 0.0f;
    if (tavik)
    {
        rest = node->GetPosition();
        touching = tavik->IsTouching();
        keyboard = tavik->IsKeyboardControlsEnabled();
        Key(ZKeyboardEventType::KeyDown, KEY_RIGHT);
        Frames(60);
        Key(ZKeyboardEventType::KeyUp, KEY_RIGHT);
        rolled = node->GetPosition();
        if (ZNode2D* face = Find("face"))
            faceTurn = face->GetRotation();
        bodyTurn = tavik->GetBody()->GetRotation();
    }
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string out = capture.Finish();
    ASSERT_NE(tavik, nullptr) << out;
    EXPECT_TRUE(keyboard);
    EXPECT_TRUE(touching);
    const float radius = tavik->GetRadius();
    EXPECT_GT(rest.y, kFloor + radius * 0.3f) << rest.y;
    EXPECT_LT(rest.y, kFloor + radius * 1.1f) << rest.y;
    EXPECT_GT(rolled.x, rest.x + radius) << rest.x << " -> " << rolled.x;
    EXPECT_GT(rolled.y, kFloor) << rolled.y;
    // Rolling right turns clockwise; the face sprite, standing in for the ring, turns with it.
    EXPECT_GT(bodyTurn, 90.0f);
    EXPECT_FLOAT_EQ(faceTurn, bodyTurn);
    EXPECT_EQ(out.find("[ERR]"), std::string::npos) << out;
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
}
