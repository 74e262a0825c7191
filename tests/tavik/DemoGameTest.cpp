// The demo's rules in a headless run of the real start-up: a collected star posts the notification
// the HUD's counter hears, and a death brings the creature back at its start, whole.
#include "DemoShellTest.h"

#include "game/ZComponentTavik.h"
#include "platform/ZKey.h"
#include "resources/ZResourceManager.h"
#include "script/ZLua.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Plays the demo with simulated arrow keys at a fixed frame step and judges it by node positions,
// the HUD's text and the captured output. Each test starts the demo, records what it sees into
// local variables, calls Finish to end the capture, and only then asserts, so that a failure can
// print the whole log.
class DemoGameTest : public DemoShellTest
{
protected:
    // Null when the level has no such node or the node carries no Tavik component; the caller
    // checks before using it.
    static ZComponentTavik* Creature()
    {
        ZNode2D* node = Find("tavik");
        return node ? dynamic_cast<ZComponentTavik*>(node->GetComponent("Tavik")) : nullptr;
    }
    // The search resumes one character after each match, so overlapping matches count too.
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }
    // Resources are settled while the capture is still open, so whatever that prints is in the
    // returned text.
    static std::string Finish(ztest::CaptureStdout& capture)
    {
        ZResourceManager::Instance().WaitUntilIdle();
        ZResourceManager::Instance().Update();
        return capture.Finish();
    }
};
} // namespace

TEST_F(DemoGameTest, RollingOverTheSpikesTakesTheStarThereAndTheHudCountsItOnce)
{
    SetFrameStep(1.0 / 60.0);
    ztest::CaptureStdout capture;
    StartDemo();
    // 30 frames of 1/60 s give the level half a second before the first reading.
    Frames(30);
    ZNode2D* node = Find("tavik");
    ZNode2D* pickup = Find("pickupSpikes");
    std::string before, after;
    // Starting values that fail the checks below, should the guarded part be skipped.
    bool shownBefore = false, shownAfter = true;
    if (node && pickup)
    {
        before = Hud();
        shownBefore = pickup->IsVisible();
        Key(ZKeyboardEventType::KeyDown, KEY_RIGHT);
        // Stops at x 1000 or after 240 frames (4 s), so a stuck creature fails the test instead of
        // hanging it.
        for (int i = 0; i < 240 && node->GetPosition().x < 1000.0f; ++i)
            Frames(1);
        Key(ZKeyboardEventType::KeyUp, KEY_RIGHT);
        // Back and forth over the same place: the star is gone, nothing more is counted.
        Key(ZKeyboardEventType::KeyDown, KEY_LEFT);
        Frames(20);
        Key(ZKeyboardEventType::KeyUp, KEY_LEFT);
        Key(ZKeyboardEventType::KeyDown, KEY_RIGHT);
        Frames(20);
        Key(ZKeyboardEventType::KeyUp, KEY_RIGHT);
        after = Hud();
        shownAfter = pickup->IsVisible();
    }
    const std::string out = Finish(capture);
    ASSERT_NE(pickup, nullptr) << out;
    EXPECT_NE(before.find("Stars 0"), std::string::npos) << before;
    EXPECT_TRUE(shownBefore);
    EXPECT_NE(after.find("Stars 1"), std::string::npos) << after << "\n" << out;
    EXPECT_FALSE(shownAfter);
    // An exact count, since a mere search would also accept a star collected again on the way
    // back.
    EXPECT_EQ(Count(out, "[demo] Star collected: pickupSpikes"), 1u) << out;
    EXPECT_EQ(Count(out, "[demo] HUD: stars 1"), 1u) << out;
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    EXPECT_EQ(out.find("[ERR]"), std::string::npos) << out;
}

TEST_F(DemoGameTest, LosingAllHealthBringsTheCreatureBackAtItsStartWhole)
{
    SetFrameStep(1.0 / 60.0);
    ztest::CaptureStdout capture;
    StartDemo();
    Frames(30);
    ZNode2D* node = Find("tavik");
    ZComponentTavik* tavik = Creature();
    float startX = 0.0f, awayX = 0.0f, backX = 0.0f, health = 0.0f;
    std::string whole;
    if (node && tavik)
    {
        startX = node->GetPosition().x;
        Key(ZKeyboardEventType::KeyDown, KEY_RIGHT);
        for (int i = 0; i < 240 && node->GetPosition().x < startX + 150.0f; ++i)
            Frames(1);
        Key(ZKeyboardEventType::KeyUp, KEY_RIGHT);
        awayX = node->GetPosition().x;
        // A hit of exactly the remaining health is the death; the 20 frames after it, a third of a
        // second, leave time for the return.
        tavik->Hit(tavik->GetHealth());
        Frames(20);
        backX = node->GetPosition().x;
        health = tavik->GetHealth();
        whole = Hud();
    }
    const std::string out = Finish(capture);
    ASSERT_NE(tavik, nullptr) << out;
    // Shows that the creature had really left: over 100 away before the hit and within 60 after
    // it, the two ranges cannot overlap.
    EXPECT_GT(awayX, startX + 100.0f);
    EXPECT_NEAR(backX, startX, 60.0f) << "it starts again where it began";
    EXPECT_FLOAT_EQ(health, tavik->GetMaxHealth());
    // With start position 0, rfind matches only at the very beginning, so the HUD text must open
    // with the hearts.
    EXPECT_EQ(whole.rfind("3 hearts", 0), 0u) << whole;
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    EXPECT_EQ(out.find("[ERR]"), std::string::npos) << out;
}
