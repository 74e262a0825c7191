// Fixture of the widget tests: the headless frame set up for the UI manager's drawing (viewport over
// the whole 256 x 256 frame, cleared to black), an empty UI manager before and after each test, and
// mouse input sent the way the platform sends it (the pointer's state first, then the UI routing).
#pragma once

#include "math/vec2.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "support/HeadlessGL.h"

#include <cstdint>

namespace ztest
{
// Records the event in gMouse or gKeyboard (without the application, which the tests do not start)
// and routes it through the UI manager; answers the handled flag.
bool RouteMouse(ZMouseEventType type, ZMouseButton button, float x, float y, float wheel = 0.0f);
bool RouteKey(ZKeyboardEventType type, int key, wchar_t character = 0);

class UITest : public HeadlessGLTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Records the event in gMouse and routes it through the UI manager; answers the handled flag.
    static bool Mouse(ZMouseEventType type, ZMouseButton button, float x, float y, float wheel = 0.0f);
    static bool Move(float x, float y) { return Mouse(ZMouseEventType::MouseMove, ZMouseButton::None, x, y); }
    static bool Down(float x, float y, ZMouseButton button = ZMouseButton::Left)
    {
        return Mouse(ZMouseEventType::MouseDown, button, x, y);
    }
    static bool Up(float x, float y, ZMouseButton button = ZMouseButton::Left)
    {
        return Mouse(ZMouseEventType::MouseUp, button, x, y);
    }
    // A wheel turn at (x, y).
    static bool Wheel(float x, float y, float amount);
    // Records a key press or release in gKeyboard (held keys are what widgets test), without routing.
    static void HoldKey(int key, bool down);
    // Records the event in gKeyboard and routes it through the UI manager; answers the handled flag.
    static bool Key(ZKeyboardEventType type, int key, wchar_t character = 0);
    static bool Press(int key) { return Key(ZKeyboardEventType::KeyDown, key); }
    static bool Type(wchar_t character) { return Key(ZKeyboardEventType::Char, 0, character); }
    // A press and release at one point.
    static void Click(float x, float y, ZMouseButton button = ZMouseButton::Left);
    // Clears the frame, draws the UI manager and flushes.
    static void DrawUI();
    // 0xRRGGBBAA at (x, y) from the top-left, as widgets count.
    static uint32_t Pixel(int x, int y) { return HeadlessGL::PixelFromTop(x, y); }
};
} // namespace ztest
