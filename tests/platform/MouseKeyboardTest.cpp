/*
 * Feeds hand-made mouse and keyboard events to fresh ZMouse and ZKeyboard objects and checks both
 * the state they keep and the events they pass on. Routing goes through the global gApplication,
 * which the fixture replaces with a recorder, and hold times come from a fake clock that the tests
 * advance by hand. A test sends events through the Mouse and Key helpers, then compares button or
 * key queries with the recorded events. Locking is checked in both classes: it releases what is
 * held and then drops further input.
 */
#include "platform/ZApplicationInterface.h"
#include "platform/ZKeyboard.h"
#include "platform/ZMouse.h"
#include "support/RecordingApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Counted in microseconds: adding 1500000 must read back as a hold time of 1.5 seconds.
int64_t sNow = 0;
int64_t FakeClock()
{
    return sNow;
}

using ztest::RecordingApplication;

class MouseKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Events are routed through this global, so the previous application is kept and put back
        // in TearDown; otherwise the pointer would dangle once mApp is gone.
        mSaved = gApplication;
        gApplication = &mApp;
        ZMouse::SetTimeSource(&FakeClock);
        sNow = 5000000;
    }
    void TearDown() override
    {
        ZMouse::SetTimeSource(nullptr);
        gApplication = mSaved;
    }

    // The event lives on the stack and is valid only during the call; the checks read the copies
    // held by the recorder.
    void Mouse(ZMouseEventType type, ZMouseButton button, float x, float y)
    {
        ZMouseEvent event(type, button, vec2(x, y));
        mMouse.OnMouseEvent(&event);
    }
    void Key(ZKeyboardEventType type, int32_t key)
    {
        ZKeyboardEvent event(type, key);
        mKeyboard.OnKeyEvent(&event);
    }

    ZApplicationInterface* mSaved = nullptr;
    RecordingApplication mApp;
    // Fresh state objects per test; the globals gMouse and gKeyboard are the same class.
    ZMouse mMouse;
    ZKeyboard mKeyboard;
};
} // namespace

TEST_F(MouseKeyboardTest, PressOffsetAndHoldTime)
{
    EXPECT_FALSE(mMouse.MouseInWindow());
    // -1 means the button is not held, which keeps it apart from 0, the value right after a press.
    EXPECT_EQ(mMouse.GetMoveOffset(0), -1.0f);
    EXPECT_EQ(mMouse.GetHoldTimeSeconds(0), -1.0f);

    Mouse(ZMouseEventType::MouseDown, ZMouseButton::Left, 10.0f, 20.0f);
    EXPECT_TRUE(mMouse.MouseInWindow());
    EXPECT_TRUE(mMouse.IsButtonDown(0));
    EXPECT_EQ(mMouse.GetMoveOffset(0), 0.0f);
    EXPECT_EQ(mMouse.GetHoldTimeSeconds(0), 0.0f);

    sNow += 1500000;
    Mouse(ZMouseEventType::MouseMove, ZMouseButton::None, 13.0f, 24.0f);
    // The offset is the distance from the press point: from (10, 20) to (13, 24) is 3 across and 4
    // down, so 5.
    EXPECT_FLOAT_EQ(mMouse.GetMoveOffset(0), 5.0f);
    EXPECT_FLOAT_EQ(mMouse.GetHoldTimeSeconds(0), 1.5f);
    EXPECT_EQ(mMouse.GetMousePosition().x, 13.0f);

    Mouse(ZMouseEventType::MouseUp, ZMouseButton::Left, 13.0f, 24.0f);
    EXPECT_FALSE(mMouse.IsButtonDown(0));
    EXPECT_EQ(mMouse.GetMoveOffset(0), -1.0f);
    EXPECT_EQ(mApp.mMouse.size(), 3u);
    // Once in the window, always in the window.
    Mouse(ZMouseEventType::MouseLost, ZMouseButton::None, -1.0f, -1.0f);
    EXPECT_TRUE(mMouse.MouseInWindow());
}

TEST_F(MouseKeyboardTest, ButtonsOutsideTheThreeRecordsAreRoutedButChangeNothing)
{
    Mouse(ZMouseEventType::MouseDown, ZMouseButton::None, 1.0f, 1.0f);
    Mouse(ZMouseEventType::MouseDown, static_cast<ZMouseButton>(9), 1.0f, 1.0f);
    EXPECT_EQ(mApp.mMouse.size(), 2u);
    // Numbers outside 0 to 2 get the same answers as a button that is not held, so callers need no
    // range check of their own.
    for (int32_t button : {-1, 3, 5, 1000})
    {
        EXPECT_FALSE(mMouse.IsButtonDown(button)) << button;
        EXPECT_EQ(mMouse.GetMoveOffset(button), -1.0f) << button;
        EXPECT_EQ(mMouse.GetHoldTimeSeconds(button), -1.0f) << button;
    }
    for (int32_t button : {0, 1, 2})
        EXPECT_FALSE(mMouse.IsButtonDown(button));
}

TEST_F(MouseKeyboardTest, LockingReleasesHeldButtonsLeftFirstThenDropsEverything)
{
    // Middle goes down first, so the order checked below follows the button number and not the
    // order of pressing.
    Mouse(ZMouseEventType::MouseDown, ZMouseButton::Middle, 5.0f, 6.0f);
    Mouse(ZMouseEventType::MouseDown, ZMouseButton::Left, 7.0f, 8.0f);
    mApp.mMouse.clear();

    mMouse.LockInput(true);
    ASSERT_EQ(mApp.mMouse.size(), 2u);
    EXPECT_EQ(mApp.mMouse[0].mButton, ZMouseButton::Left);
    EXPECT_EQ(mApp.mMouse[1].mButton, ZMouseButton::Middle);
    for (const ZMouseEvent& event : mApp.mMouse)
    {
        EXPECT_EQ(event.mType, ZMouseEventType::MouseUp);
        // Releases carry the last mouse position, not the place where each button went down: the
        // middle button was pressed at x = 5 but is released at 7.
        EXPECT_EQ(event.mPosition.x, 7.0f);
        EXPECT_EQ(event.mPointerId, 0);
    }
    EXPECT_TRUE(mMouse.IsInputLocked());
    EXPECT_FALSE(mMouse.IsButtonDown(0));
    EXPECT_FALSE(mMouse.IsButtonDown(2));

    mApp.mMouse.clear();
    // A second lock finds nothing held and sends no further releases. The press after it is
    // dropped completely, so even the stored position stays at 7.
    mMouse.LockInput(true);
    Mouse(ZMouseEventType::MouseDown, ZMouseButton::Left, 100.0f, 100.0f);
    EXPECT_TRUE(mApp.mMouse.empty());
    EXPECT_EQ(mMouse.GetMousePosition().x, 7.0f);
    EXPECT_FALSE(mMouse.IsButtonDown(0));

    mMouse.LockInput(false);
    Mouse(ZMouseEventType::MouseMove, ZMouseButton::None, 100.0f, 100.0f);
    EXPECT_EQ(mApp.mMouse.size(), 1u);
}

TEST_F(MouseKeyboardTest, LockedMouseKeepsTheInWindowFlagFalse)
{
    mMouse.LockInput(true);
    // A locked mouse drops the event before the in-window flag is set, so the flag does not tell
    // where the pointer is during a lock.
    Mouse(ZMouseEventType::MouseMove, ZMouseButton::None, 3.0f, 3.0f);
    EXPECT_FALSE(mMouse.MouseInWindow());
    mMouse.OnMouseEvent(nullptr);
    EXPECT_TRUE(mApp.mMouse.empty());
}

TEST_F(MouseKeyboardTest, KeyTableCoversCodesBelow256AndEverythingIsRouted)
{
    Key(ZKeyboardEventType::KeyDown, KEY_SPACE);
    Key(ZKeyboardEventType::KeyDown, 300);
    Key(ZKeyboardEventType::KeyDown, -4);
    EXPECT_TRUE(mKeyboard.IsKeyDown(KEY_SPACE));
    EXPECT_FALSE(mKeyboard.IsKeyDown(300));
    EXPECT_FALSE(mKeyboard.IsKeyDown(256));
    // As an unsigned number -4 becomes 4294967292, far beyond the table. 256 is the first code
    // past its end.
    EXPECT_FALSE(mKeyboard.IsKeyDown(static_cast<uint32_t>(-4)));
    // All three presses reach the application, including the two codes that the table cannot
    // store.
    EXPECT_EQ(mApp.mKeys.size(), 3u);

    // A character event changes no entry.
    ZKeyboardEvent typed(ZKeyboardEventType::Char, KEY_NONE, L'a');
    mKeyboard.OnKeyEvent(&typed);
    EXPECT_EQ(mApp.mKeys.back().mChar, L'a');
    Key(ZKeyboardEventType::KeyUp, KEY_SPACE);
    EXPECT_FALSE(mKeyboard.IsKeyDown(KEY_SPACE));
}

TEST_F(MouseKeyboardTest, KeyboardLockReleasesHeldKeysInAscendingOrder)
{
    // Pressed in descending order of key code, so the ascending releases below cannot come from
    // the order of pressing.
    Key(ZKeyboardEventType::KeyDown, KEY_RIGHT);
    Key(ZKeyboardEventType::KeyDown, KEY_A);
    Key(ZKeyboardEventType::KeyDown, KEY_BACKSPACE);
    mApp.mKeys.clear();
    mKeyboard.LockInput(true);
    ASSERT_EQ(mApp.mKeys.size(), 3u);
    const int32_t expected[] = {KEY_BACKSPACE, KEY_A, KEY_RIGHT};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mApp.mKeys[i].mType, ZKeyboardEventType::KeyUp);
        EXPECT_EQ(mApp.mKeys[i].mKey, expected[i]);
    }
    Key(ZKeyboardEventType::KeyDown, KEY_A);
    EXPECT_FALSE(mKeyboard.IsKeyDown(KEY_A));
    // Still the three releases: the press made during the lock was neither stored nor routed.
    EXPECT_EQ(mApp.mKeys.size(), 3u);
    mKeyboard.LockInput(false);
    EXPECT_FALSE(mKeyboard.IsInputLocked());
}
