/*
 * Feeds hand-built SDL events to ZSDLInput::HandleEvent and checks both its verdict and what
 * arrives behind it. Mouse, key and drop events end up in a recording application, held keys in
 * gKeyboard, and touches at a listener on the event dispatcher. The fixture puts the recorder into
 * the global gApplication for one test and restores the old pointer afterwards. The key table and
 * controller tests need no fixture, as they call their conversions directly.
 */
#include "platform/ZApplicationInterface.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZKeyboard.h"
#include "platform/ZMouse.h"
#include "platform/ZPadListener.h"
#include "platform/ZPlatform.h"
#include "platform/ZTouchInput.h"
#include "linux/ZKeyTable.h"
#include "linux/ZSDLGameController.h"
#include "linux/ZSDLInput.h"
#include "support/RecordingApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using ztest::RecordingApplication;

class SDLInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = gApplication;
        gApplication = &mApp;
        // A 400x300 window over an 800x600 drawable, so mouse coordinates double on the way
        // through: 100, 50 arrives as 200, 100.
        mMetrics = {400, 300, 800, 600};
    }
    void TearDown() override
    {
        gApplication = mSaved;
        // Touch state is static and outlives the fixture, so it is cleared here to keep one test's
        // fingers out of the next.
        ZTouchInput::Reset();
    }

    ZApplicationInterface* mSaved = nullptr;
    RecordingApplication mApp;
    ZSDLInput::Metrics mMetrics;
};
} // namespace

TEST(KeyTable, PhysicalKeysToEngineCodes)
{
    struct Case
    {
        SDL_Keycode sdl;
        int32_t key;
    };
    // SDL's letter keycodes are lower case while the engine's are upper case, so SDLK_a (97) must
    // give 65. Left and right modifiers share one code, as do both Enter keys, and a key the
    // engine has no code for gives KEY_NONE.
    const Case cases[] = {
        {SDLK_a, 'A'},         {SDLK_b, 66},          {SDLK_c, 67},          {SDLK_r, 82},        {SDLK_t, 84},
        {SDLK_z, 'Z'},         {SDLK_0, '0'},         {SDLK_9, '9'},         {SDLK_BACKSPACE, 8}, {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13},   {SDLK_SPACE, 32},      {SDLK_LSHIFT, 129},    {SDLK_RSHIFT, 129},  {SDLK_LCTRL, 130},
        {SDLK_RCTRL, 130},     {SDLK_LEFT, 139},      {SDLK_UP, 140},        {SDLK_RIGHT, 141},   {SDLK_DOWN, 142},
        {SDLK_DELETE, 144},    {SDLK_F1, 165},        {SDLK_F4, 168},        {SDLK_F7, 171},      {SDLK_F8, KEY_NONE},
        {SDLK_CAPSLOCK, KEY_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZKeyFromSDL(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST_F(SDLInputTest, MouseEventsAreScaledToDrawablePixels)
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 100;
    event.button.y = 50;
    EXPECT_TRUE(ZSDLInput::HandleEvent(event, mMetrics));
    // Only the type changes; button and position carry over from the press.
    event.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(ZSDLInput::HandleEvent(event, mMetrics));
    // Extra buttons and mouse events SDL made up from touches are not passed on.
    event.button.button = SDL_BUTTON_X1;
    EXPECT_FALSE(ZSDLInput::HandleEvent(event, mMetrics));
    // With an ordinary button again, the refusal can only come from the touch mouse id.
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(ZSDLInput::HandleEvent(event, mMetrics));

    // The wheel event sets no pointer position, so the 200 expected below has to be remembered
    // from the earlier button events.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    EXPECT_TRUE(ZSDLInput::HandleEvent(wheel, mMetrics));

    // Five events went in, but the two refused ones must leave no record.
    ASSERT_EQ(mApp.mMouse.size(), 3u);
    EXPECT_EQ(mApp.mMouse[0].mType, ZMouseEventType::MouseDown);
    EXPECT_EQ(mApp.mMouse[0].mButton, ZMouseButton::Right);
    EXPECT_EQ(mApp.mMouse[0].mPosition.x, 200.0f);
    EXPECT_EQ(mApp.mMouse[0].mPosition.y, 100.0f);
    EXPECT_EQ(mApp.mMouse[1].mType, ZMouseEventType::MouseUp);
    EXPECT_EQ(mApp.mMouse[2].mType, ZMouseEventType::WheelMove);
    EXPECT_EQ(mApp.mMouse[2].mWheel, -2.0f);
    EXPECT_EQ(mApp.mMouse[2].mPosition.x, 200.0f);
}

TEST_F(SDLInputTest, KeysAndTypedTextReachTheKeyboard)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    EXPECT_TRUE(ZSDLInput::HandleEvent(key, mMetrics));
    EXPECT_TRUE(gKeyboard.IsKeyDown(KEY_LEFT));
    key.type = SDL_KEYUP;
    EXPECT_TRUE(ZSDLInput::HandleEvent(key, mMetrics));
    EXPECT_FALSE(gKeyboard.IsKeyDown(KEY_LEFT));
    // Caps Lock maps to KEY_NONE, so the event is refused and adds nothing to the recorded keys.
    key.key.keysym.sym = SDLK_CAPSLOCK;
    EXPECT_FALSE(ZSDLInput::HandleEvent(key, mMetrics));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // UTF-8 of one, two and four bytes, then a lead byte whose continuation is missing. The broken
    // tail must become U+FFFD instead of being dropped or read past the terminator.
    const char typed[] = "a\xC3\xA9\xF0\x9F\x98\x80\xC3";
    std::copy(std::begin(typed), std::end(typed), text.text.text);
    EXPECT_TRUE(ZSDLInput::HandleEvent(text, mMetrics));

    // Key down and key up come first, so the four characters start at index 2.
    ASSERT_EQ(mApp.mKeys.size(), 6u);
    EXPECT_EQ(mApp.mKeys[0].mKey, KEY_LEFT);
    // wchar_t is 32 bits wide on Linux, so U+1F600 fits in one element without a surrogate pair.
    const wchar_t expected[] = {L'a', 0xE9, 0x1F600, 0xFFFD};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mApp.mKeys[2 + i].mType, ZKeyboardEventType::Char);
        EXPECT_EQ(mApp.mKeys[2 + i].mKey, KEY_NONE);
        EXPECT_EQ(mApp.mKeys[2 + i].mChar, expected[i]) << i;
    }
}

TEST_F(SDLInputTest, DroppedFilesReachTheApplicationAtTheMousePosition)
{
    // The drop event below is given no position, so this motion supplies it: 10, 20 doubles to 20,
    // 40.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 20;
    ASSERT_TRUE(ZSDLInput::HandleEvent(motion, mMetrics));

    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // The string has to come from SDL's allocator to match the way the handler releases it.
    drop.drop.file = SDL_strdup("/tmp/\xC3\xA9t\xC3\xA9.png"); // freed by the handler
    EXPECT_TRUE(ZSDLInput::HandleEvent(drop, mMetrics));
    // The old pointer was freed by the first call and must not be passed again. A drop without a
    // file is refused and records nothing.
    drop.drop.file = nullptr;
    EXPECT_FALSE(ZSDLInput::HandleEvent(drop, mMetrics));

    ASSERT_EQ(mApp.mDrops.size(), 1u);
    const ZFileDropEvent& received = mApp.mDrops[0];
    EXPECT_EQ(received.mPaths, std::vector<std::wstring>{L"/tmp/\u00e9t\u00e9.png"});
    EXPECT_FLOAT_EQ(received.mPosition.x, 20.0f);
    EXPECT_FLOAT_EQ(received.mPosition.y, 40.0f);
    EXPECT_FALSE(received.IsHandled());
}

TEST_F(SDLInputTest, FingersBecomeTouchesInDrawablePixels)
{
    // The window size belongs to the shared platform object, so it is put back once the events
    // have run.
    const int32_t savedW = gPlatform->GetWindowWidth(), savedH = gPlatform->GetWindowHeight();
    gPlatform->SetWindowSize(800, 600);
    std::vector<ZTouchEvent> seen;
    std::vector<float> forces;
    // The lambda writes to local vectors by reference, so the listener must be gone before they
    // are destroyed. The force is read during the callback, while the event is current.
    ptr<ZEventListenerBase> listener = new ZEventListenerTouch([&](ZTouchEvent* event) {
        seen.push_back(*event);
        forces.push_back(event->GetInfo()->GetForce());
    });
    ZEventDispatcher::Instance()->AddListener(listener);

    SDL_Event finger{};
    // SDL gives finger positions as fractions of the window: 0.5 of 800 is 400 and 0.25 of 600 is
    // 150.
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    ZSDLInput::HandleEvent(finger, mMetrics);
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.y = 0.5f;
    finger.tfinger.pressure = 0.75f;
    ZSDLInput::HandleEvent(finger, mMetrics);
    finger.type = SDL_FINGERUP;
    ZSDLInput::HandleEvent(finger, mMetrics);
    // Removal and size restore come before the assertions, because a failing ASSERT leaves the
    // test at once and would skip them.
    ZEventDispatcher::Instance()->RemoveListener(listener);
    gPlatform->SetWindowSize(savedW, savedH);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].mType, ZTouchEventType::Begin);
    EXPECT_EQ(seen[0].mPosition.x, 400.0f);
    EXPECT_EQ(seen[0].mPosition.y, 150.0f);
    EXPECT_EQ(seen[1].mType, ZTouchEventType::Move);
    EXPECT_EQ(forces[1], 0.75f);
    EXPECT_EQ(seen[1].GetInfo()->GetLocation().y, 300.0f);
    EXPECT_EQ(seen[2].mType, ZTouchEventType::End);
    // No finger may stay marked as down after its release.
    EXPECT_EQ(ZTouchInput::GetMask(), 0);
}

TEST(SDLGameController, NoControllerAttachedMeansNoPad)
{
    // Holds only on a machine without a controller. Buttons and sticks must then read as released
    // and centred, also after an update.
    ZPadListener listener;
    ZSDLGameController controller;
    listener.SetSource(&controller);
    EXPECT_FALSE(listener.IsPadAvailable());
    listener.Update();
    EXPECT_FALSE(controller.IsAvailable());
    EXPECT_FALSE(controller.GetBool(ZPadInput::ButtonA));
    EXPECT_EQ(controller.GetFloat(ZPadInput::LeftStickX), 0.0f);
}

TEST(SDLGameController, AxisValuesWithDeadZone)
{
    struct Case
    {
        Sint16 raw;
        float value;
    };
    // Raw values of 4000 either way fall in the dead zone. Beyond it the value is divided by 32767
    // without rescaling from the zone's edge, so 16384 gives about 0.50002. Dividing -32768 the
    // same way would pass -1 slightly, hence the exact -1 expected.
    const Case cases[] = {{0, 0.0f}, {4000, 0.0f}, {-4000, 0.0f}, {32767, 1.0f}, {-32768, -1.0f}, {16384, 16384.0f / 32767.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ZSDLGameController::AxisValue(c.raw), c.value) << c.raw;
}
