#include "support/UITest.h"

#include "platform/ZApplicationInterface.h"
#include "platform/ZKeyboard.h"
#include "platform/ZMouse.h"
#include "render/ZRender.h"
#include "resources/ZFont.h"
#include "widgets/ZUIManager.h"

namespace ztest
{
void UITest::SetUp()
{
    HeadlessGLTest::SetUp();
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
        ZMouseEvent release(ZMouseEventType::MouseUp, button, gMouse.GetMousePosition());
        ZApplicationInterface* application = gApplication;
        gApplication = nullptr;
        gMouse.OnMouseEvent(&release);
        gApplication = application;
    }
    gRender.Flush();
    gRender.SetScissorTest(false);
}

bool UITest::Mouse(ZMouseEventType type, ZMouseButton button, float x, float y)
{
    ZMouseEvent event(type, button, vec2(x, y));
    // The game's application object exists in every test program but is not started: the pointer's
    // state is recorded without it, and the UI manager is asked directly.
    ZApplicationInterface* application = gApplication;
    gApplication = nullptr;
    gMouse.OnMouseEvent(&event);
    gApplication = application;
    ZUIManager::Instance()->OnMouseEvent(&event);
    return event.IsHandled();
}

void UITest::Click(float x, float y, ZMouseButton button)
{
    Down(x, y, button);
    Up(x, y, button);
}

void UITest::DrawUI()
{
    gRender.SetScissorTest(false);
    gRender.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ZUIManager::Instance()->Draw();
    gRender.Flush();
}
} // namespace ztest
