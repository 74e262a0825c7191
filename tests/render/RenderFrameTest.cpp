// Frames and clears on the headless context.
#include "core/NotificationManager.h"
#include "core/ZMetaData.h"
#include "core/ZTypeManager.h"
#include "egl/ZEGLContext.h"
#include "support/RenderTestFixture.h"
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
    // Reads as an implication: if framebuffer fetch is reported as supported, the EXT extension
    // must be present.
    EXPECT_TRUE(gRender.HasExtension("GL_EXT_shader_framebuffer_fetch") ||
                !gRender.IsFramebufferFetchSupported());
}

TEST_F(RenderFrameTest, ClearFillsTheFrameWithTheClearColour)
{
    gRender.SetClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    // Pixels are packed with red in the highest byte and alpha in the lowest. Opposite corners are
    // read to show that the clear reached the whole frame.
    EXPECT_EQ(HeadlessGL::PixelFromTop(0, 0), 0xFF0000FFu);
    EXPECT_EQ(HeadlessGL::PixelFromTop(255, 255), 0xFF0000FFu);
    gRender.SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(HeadlessGL::PixelFromTop(128, 128), 0x0000FFFFu);
}

TEST_F(RenderFrameTest, FramesCountAndZeroTheCounters)
{
    uint64_t before = gRender.GetFrameCount();
    // A value other than zero, so that the reset in BeginFrame can be seen.
    ZEngineStats::Instance()->mDrawCalls = 7;
    gRender.BeginFrame();
    EXPECT_EQ(ZEngineStats::Instance()->mDrawCalls, 0u);
    gRender.EndFrame();
    EXPECT_EQ(gRender.GetFrameCount(), before + 1);
}

class RenderFrameNotificationTest : public RenderTest
{
protected:
    void TearDown() override
    {
        // The listeners capture locals of the test body by reference, so they must be gone before
        // another frame posts. Doing it here also covers a test that leaves early at a failed
        // ASSERT.
        NotificationManager::Instance().Unsubscribe("OnFrameStart", this);
        NotificationManager::Instance().Unsubscribe("OnFrameEnd", this);
        RenderTest::TearDown();
    }
};

TEST_F(RenderFrameNotificationTest, FrameEndIsPostedBeforeTheLastFlush)
{
    std::vector<std::string> events;
    // Neither 0 nor the 5 set below, so a listener that didn't run can't pass for a zeroed
    // counter.
    uint64_t drawCallsAtStart = 99;
    NotificationManager::Instance().Subscribe("OnFrameStart", this, [&](Any) {
        events.push_back("start");
        drawCallsAtStart = ZEngineStats::Instance()->mDrawCalls;
    });
    // What a frame-end listener draws still lands in the frame, in the same batch.
    NotificationManager::Instance().Subscribe("OnFrameEnd", this, [&](Any) {
        // Six pending vertices show that the frame's own quad hasn't been flushed when the
        // notification arrives.
        events.push_back("end with " + std::to_string(gRender.GetBatch().GetVertexCount()) + " pending");
        std::vector<ZVertex> quad = Quad(100.0f, 100.0f, 120.0f, 120.0f, vec4(0.0f, 1.0f, 0.0f, 1.0f));
        gRender.DrawArrays(GL_TRIANGLES, quad.data(), 6);
    });

    ZEngineStats::Instance()->mDrawCalls = 5;
    gRender.BeginFrame();
    std::vector<ZVertex> quad = Quad(10.0f, 10.0f, 20.0f, 20.0f, vec4(1.0f, 0.0f, 0.0f, 1.0f));
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), 6);
    gRender.EndFrame();

    EXPECT_EQ(events, (std::vector<std::string>{"start", "end with 6 pending"}));
    EXPECT_EQ(drawCallsAtStart, 0u) << "the counters are zeroed before the post";
    // One call covers both quads, because the listener's six vertices joined the six that were
    // waiting.
    EXPECT_EQ(ZEngineStats::Instance()->mDrawCalls, 1u);
    EXPECT_EQ(gRender.GetBatch().GetVertexCount(), 0u);
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(Pixel(110, 110), kGreen);
}

TEST(RenderRegistration, TheRendererIsARegisteredObject)
{
    ZMetaData* meta = gRender.GetMetaData();
    ASSERT_NE(meta, nullptr);
    // The instance, the type and the name must all lead to the same metadata object, so pointers
    // are compared.
    EXPECT_EQ(meta, GetMetaData<ZRender>());
    EXPECT_EQ(ZTypeManager::Instance().FindByName("ZRender"), meta);
}
