// Widgets in the running program: SDL mouse, wheel, key and text events reach them through the
// application's routing, and a frame of the headless shell shows a window with a button, a check box and an open
// context menu where they should be.
#include "egl/ZEGLContext.h"
#include "linux/ZSDLInput.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "support/HeadlessShellFixture.h"
#include "widgets/ZButton.h"
#include "widgets/ZCheckBox.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A content area that records wheel and key events, takes the focus on a press and fills menus.
struct Panel : ZWidget
{
    void OnMouseEvent(ZMouseEvent* event) override
    {
        if (event->mType == ZMouseEventType::WheelMove)
        {
            mWheel += event->mWheel;
            event->SetHandled(true);
        }
        if (event->mType == ZMouseEventType::MouseDown && event->mButton == ZMouseButton::Left)
            ZUIManager::Instance()->SetFocus(this);
    }
    void OnKeyEvent(ZKeyboardEvent* event) override
    {
        mKeys.push_back(event->mKey);
        event->SetHandled(true);
    }
    void OnContextMenu(ZContextMenu* menu) override
    {
        menu->AddItem(L"Selection", nullptr);
        menu->AddSeparator();
        menu->AddItem(L"Create", nullptr);
        menu->AddItem(L"Use Camera", nullptr);
    }
    float mWheel = 0.0f;
    std::vector<int> mKeys;
};

class WidgetShell : public ztest::HeadlessShellTest
{
protected:
    void SetUp() override
    {
        ztest::HeadlessShellTest::SetUp();
        ZDeviceProfile profile;
        profile.mPointsWidth = kWidth;
        profile.mPointsHeight = kHeight;
        profile.mScale = 1;
        StartShell(profile);
        if (!mShell->HasContext())
            GTEST_SKIP() << "no headless EGL context";
        mScene->mClear = true;
        mMetrics = { kWidth, kHeight, kWidth, kHeight };

        // A 220 x 170 window at (20, 20): title bar 20 high, content below it.
        mWindow = new ZWindow();
        mWindow->SetPosition(vec3(20, 20, 0));
        mWindow->SetSize(vec2(220, 170));
        mPanel = new Panel();
        mPanel->SetDockType(ZDockType::Fill);
        mPanel->SetMargins(0, 0, 0, 0);
        mPanel->SetColor(ZColor(1, 1, 1, 1));
        mWindow->GetContent()->AttachChild(mPanel.get());
        mButton = new ZButton("ok", L"OK", [this](ZButton*) { ++mClicks; });
        mButton->SetColor(ZColor(0, 0, 1, 1));
        mButton->SetPosition(vec3(10, 10, 0));
        mButton->SetSize(vec2(80, 24));
        mPanel->AttachChild(mButton.get());
        mCheck = new ZCheckBox();
        mCheck->SetText(L"Physics");
        mCheck->SetPosition(vec3(10, 50, 0));
        mCheck->SetSize(vec2(120, 20));
        mPanel->AttachChild(mCheck.get());
        ZUIManager::Instance()->AddWidget(mWindow.get());
        // Tables lay out as they are drawn.
        mShell->DrawFrame();
        mShell->DrawFrame();
    }
    void TearDown() override
    {
        ZUIManager::Instance()->Clear();
        mWindow.reset();
        mPanel.reset();
        mButton.reset();
        mCheck.reset();
        ztest::HeadlessShellTest::TearDown();
    }

    void Motion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_TRUE(ZSDLInput::HandleEvent(event, mMetrics));
    }
    void Button(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        ASSERT_TRUE(ZSDLInput::HandleEvent(event, mMetrics));
    }
    void Click(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        Motion(x, y);
        Button(x, y, true, button);
        Button(x, y, false, button);
    }
    // 0xRRGGBBAA of the drawn frame at (x, y) from the top-left.
    static uint32_t Pixel(int x, int y) { return ZEGLContext::ReadPixel(x, kHeight - 1 - y); }

    ZSDLInput::Metrics mMetrics;
    ptr<ZWindow> mWindow;
    ptr<Panel> mPanel;
    ptr<ZButton> mButton;
    ptr<ZCheckBox> mCheck;
    int mClicks = 0;
};
} // namespace

TEST_F(WidgetShell, MouseWheelAndKeysFromSDLReachTheWidgets)
{
    // The button's content-space (10, 10) is window (30, 50).
    Click(50, 60);
    EXPECT_EQ(mClicks, 1);
    // The check box's box is 5 in from its left and centred: window (35..45, 95..105).
    Click(40, 100);
    EXPECT_TRUE(mCheck->IsChecked());

    Click(150, 150);
    EXPECT_EQ(ZUIManager::Instance()->GetFocus(), mPanel.get());
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    ASSERT_TRUE(ZSDLInput::HandleEvent(wheel, mMetrics));
    EXPECT_FLOAT_EQ(mPanel->mWheel, 2.0f);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    ASSERT_TRUE(ZSDLInput::HandleEvent(key, mMetrics));
    key.type = SDL_KEYUP;
    ASSERT_TRUE(ZSDLInput::HandleEvent(key, mMetrics));
    EXPECT_EQ(mPanel->mKeys, (std::vector<int>{ 13, 13 }));

    // A drag on the title bar moves the window.
    Motion(60, 30);
    Button(60, 30, true);
    Motion(61, 30);
    Motion(90, 40);
    Button(90, 40, false);
    EXPECT_EQ(mWindow->GetPosition(), vec3(50, 30, 0));
}

TEST_F(WidgetShell, WindowButtonCheckBoxAndAnOpenMenuAreDrawnWhereTheyBelong)
{
    Click(40, 100);
    ASSERT_TRUE(mCheck->IsChecked());
    // A right click near the bottom-right corner: the 150 x 78 menu moves up and left to stay inside.
    Click(230, 180, SDL_BUTTON_RIGHT);
    ASSERT_EQ(ZUIManager::Instance()->GetWidgets().size(), 2u);
    ZWidget* menu = ZUIManager::Instance()->GetWidgets().back().get();
    EXPECT_EQ(menu->GetPosition(), vec3(170, 162, 0));
    EXPECT_EQ(menu->GetSize(), vec2(150, 78));
    Motion(5, 5); // off every widget, so nothing is drawn hovered
    mShell->DrawFrame();
    mShell->DrawFrame();

    const uint32_t black = 0x000000FFu, white = 0xFFFFFFFFu, grey = 0xE6E6E6FFu, blue = 0x0000FFFFu;
    EXPECT_EQ(Pixel(10, 10), black) << "outside the window";
    EXPECT_EQ(Pixel(28, 30), grey) << "title bar, left of the title";
    EXPECT_EQ(Pixel(200, 100), white) << "content";
    EXPECT_EQ(Pixel(35, 55), blue) << "button, left of its caption";
    EXPECT_EQ(Pixel(85, 68), blue) << "button, right of its caption";
    EXPECT_EQ(Pixel(40, 100), black) << "check mark";
    EXPECT_EQ(Pixel(36, 96), white) << "inside the box, around the mark";
    EXPECT_EQ(Pixel(31, 100), white) << "left of the box";
    // The menu: grey rows over the window, the separator line 24 + 3 below its top inner edge.
    EXPECT_EQ(Pixel(300, 175), grey);
    EXPECT_EQ(Pixel(240, 162 + 1 + 24 + 3), 0x808080FFu) << "separator";
    EXPECT_EQ(Pixel(172, 162 + 1 + 24 + 3), grey) << "the separator stops 5 pixels from the side";
    EXPECT_EQ(Pixel(168, 175), white) << "the window's content left of the menu";
    EXPECT_EQ(Pixel(300, 150), black) << "above the menu, right of the window";
    // The captions are drawn: dark text in the middle of the title bar and on the button.
    auto darkIn = [](int x0, int y0, int x1, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                dark += (Pixel(x, y) >> 24) < 0x80;
        return dark;
    };
    EXPECT_GT(darkIn(60, 22, 120, 38), 10) << "\"Window\"";
    EXPECT_GT(darkIn(60, 100, 130, 110), 10) << "\"Physics\"";

    // A left press outside closes the menu.
    Click(10, 230);
    EXPECT_EQ(ZUIManager::Instance()->GetWidgets().size(), 1u);
}

TEST_F(WidgetShell, TypedTextReachesTheFocusedTextBox)
{
    ptr<ZTextBox> box(new ZTextBox());
    box->SetPosition(vec3(10, 80, 0));
    box->SetSize(vec2(150, 25));
    mPanel->AttachChild(box.get());
    mShell->DrawFrame();
    // The box's content-space (10, 80) is window (30, 120).
    Click(100, 130);
    ASSERT_EQ(ZUIManager::Instance()->GetFocus(), box.get());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    const char typed[] = "Tavik \xC3\xA9 \xD0\x96";
    std::copy(std::begin(typed), std::end(typed), text.text.text);
    ASSERT_TRUE(ZSDLInput::HandleEvent(text, mMetrics));
    EXPECT_EQ(box->GetText(), L"Tavik \u00E9 \u0416");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    ASSERT_TRUE(ZSDLInput::HandleEvent(key, mMetrics));
    key.type = SDL_KEYUP;
    ASSERT_TRUE(ZSDLInput::HandleEvent(key, mMetrics));
    SDL_Event more{};
    more.type = SDL_TEXTINPUT;
    std::copy(std::begin("!"), std::end("!"), more.text.text);
    ASSERT_TRUE(ZSDLInput::HandleEvent(more, mMetrics));
    // Letters of every script arrive; the erase key takes the last one.
    EXPECT_EQ(box->GetText(), L"Tavik \u00E9 !");
    EXPECT_TRUE(mPanel->mKeys.empty()) << "the box keeps its keys from the panel around it";
    mShell->DrawFrame();
    int dark = 0;
    for (int y = 125; y < 140; ++y)
        for (int x = 34; x < 80; ++x)
            dark += (Pixel(x, y) >> 24) < 0x80;
    EXPECT_GT(dark, 10) << "the typed text is drawn";
}
