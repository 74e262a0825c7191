/*
 * Feeds made-up mouse and keyboard events to the global input state and then to the UI manager,
 * and draws the result into the headless frame. One event object passes through both steps, so the
 * returned flag covers a mark set in either. The input state, renderer and UI manager are globals
 * shared by all tests, which is why set-up and tear-down both reset them.
 */
#include "support/UITest.h"

#include "platform/ZApplicationInterface.h"
#include "platform/ZKeyboard.h"
#include "platform/ZMouse.h"
#include "render/ZRender.h"
#include "resources/ZFont.h"
#include "widgets/ZUIManager.h"

namespace ztest
{
namespace
{
// The game's application object exists in every test program but is not started: input state is
// recorded without it, and the UI manager is asked directly.
template <typename F>
void RecordOnly(F record)
{
    // The pointer is null only while the record step runs, so the global input objects have no
    // application to pass the event on to.
    ZApplicationInterface* application = gApplication;
    gApplication = nullptr;
    record();
    gApplication = application;
}
} // namespace

void UITest::SetUp()
{
    HeadlessGLTest::SetUp();
    // A skip raised in the base set-up does not end this function, so it has to return before it
    // touches the renderer.
    if (IsSkipped())
        return;
    gRender.Flush();
    gRender.SetRenderTargetHeight(0);
    gRender.SetViewport(0, 0, HeadlessGL::kWidth, HeadlessGL::kHeight);
    gRender.SetScissor(0, 0, HeadlessGL::kWidth, HeadlessGL::kHeight);
    gRender.SetScissorTest(false);
    gRender.SetDepthTest(false);
    gRender.SetDepthWrite(false);
    gRender.SetColorMask(true);
    gRender.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ZUIManager::Instance()->Clear();
    // Labels take the default font, which needs the font library.
    ZFont::InitLibrary();
}

void UITest::TearDown()
{
    ZUIManager::Instance()->Clear();
    // Buttons left down would make the next test's first move a drag.
    for (ZMouseButton button : { ZMouseButton::Left, ZMouseButton::Right, ZMouseButton::Middle })
    {
        if (!gMouse.IsButtonDown(static_cast<int32_t>(button)))
            continue;
        // Released at the pointer's present position, so the clean-up does not also move the
        // pointer.
        ZMouseEvent release(ZMouseEventType::MouseUp, button, gMouse.GetMousePosition());
        RecordOnly([&] { gMouse.OnMouseEvent(&release); });
    }
    // Key state is global too: a key left down by one test would still count as held in the next.
    for (uint32_t key = 0; key < ZKeyboard::kKeyCount; ++key)
    {
        if (gKeyboard.IsKeyDown(key))
            HoldKey(static_cast<int>(key), false);
    }
    gRender.Flush();
    gRender.SetScissorTest(false);
}

bool UITest::Wheel(float x, float y, float amount)
{
    // The pointer arrives first, so widgets see a move to this point before the wheel turns. The
    // answer is that of the wheel event alone.
    Move(x, y);
    return Mouse(ZMouseEventType::WheelMove, ZMouseButton::None, x, y, amount);
}

void UITest::HoldKey(int key, bool down)
{
    ZKeyboardEvent event(down ? ZKeyboardEventType::KeyDown : ZKeyboardEventType::KeyUp, key);
    RecordOnly([&] { gKeyboard.OnKeyEvent(&event); });
}

bool RouteKey(ZKeyboardEventType type, int key, wchar_t character)
{
    ZKeyboardEvent event(type, key, character);
    RecordOnly([&] { gKeyboard.OnKeyEvent(&event); });
    ZUIManager::Instance()->OnKeyEvent(&event);
    return event.IsHandled();
}

bool RouteMouse(ZMouseEventType type, ZMouseButton button, float x, float y, float wheel)
{
    ZMouseEvent event(type, button, vec2(x, y), wheel);
    RecordOnly([&] { gMouse.OnMouseEvent(&event); });
    ZUIManager::Instance()->OnMouseEvent(&event);
    return event.IsHandled();
}

bool UITest::Key(ZKeyboardEventType type, int key, wchar_t character)
{
    return RouteKey(type, key, character);
}

bool UITest::Mouse(ZMouseEventType type, ZMouseButton button, float x, float y, float wheel)
{
    return RouteMouse(type, button, x, y, wheel);
}

void UITest::Click(float x, float y, ZMouseButton button)
{
    Down(x, y, button);
    Up(x, y, button);
}

void UITest::DrawUI()
{
    // Clearing obeys the scissor box, so one left on by earlier drawing would keep old pixels
    // outside it.
    gRender.SetScissorTest(false);
    gRender.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ZUIManager::Instance()->Draw();
    // Drawing may still be waiting in a batch; without the flush a following Pixel could read the
    // frame too early.
    gRender.Flush();
}
} // namespace ztest
