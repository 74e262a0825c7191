// Frames and clears on the headless context.
#include "platform/linux/ZEGLContext.h"
#include "render/ZEngineStats.h"
#include "render/ZRender.h"
#include "support/HeadlessGL.h"

#include <gtest/gtest.h>

using ztest::HeadlessGL;

class RenderFrameTest : public ztest::HeadlessGLTest
{
};

TEST_F(RenderFrameTest, ContextIsOpenGLES3)
{
    EXPECT_GE(gRender.GetGLVersion(), 300);
    EXPECT_TRUE(gRender.HasExtension("GL_EXT_shader_framebuffer_fetch") ||
                !gRender.IsFramebufferFetchSupported());
}

TEST_F(RenderFrameTest, ClearFillsTheFrameWithTheClearColour)
{
    gRender.SetClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(HeadlessGL::PixelFromTop(0, 0), 0xFF0000FFu);
    EXPECT_EQ(HeadlessGL::PixelFromTop(255, 255), 0xFF0000FFu);
    gRender.SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(HeadlessGL::PixelFromTop(128, 128), 0x0000FFFFu);
}

TEST_F(RenderFrameTest, FramesCountAndZeroTheCounters)
{
    uint64_t before = gRender.GetFrameCount();
    ZEngineStats::Instance()->mDrawCalls = 7;
    gRender.BeginFrame();
    EXPECT_EQ(ZEngineStats::Instance()->mDrawCalls, 0u);
    gRender.EndFrame();
    EXPECT_EQ(gRender.GetFrameCount(), before + 1);
}
