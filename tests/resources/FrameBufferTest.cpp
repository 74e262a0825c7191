// Off-screen targets: creation, nesting of bindings, rebuilding, and the renderer's screen grab.
#include "support/RenderTestFixture.h"

#include "core/NotificationManager.h"
#include "platform/ZPlatform.h"
#include "resources/ZFrameBufferObject.h"
#include "support/CaptureOutput.h"

namespace
{
// Asks GL itself which framebuffer is bound, so the tests can compare the driver's state with what
// the class and the renderer report. glGetIntegerv writes a signed value, hence the cast to the
// unsigned type of object names.
GLuint CurrentBinding()
{
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    return static_cast<GLuint>(binding);
}

class FrameBufferTest : public RenderTest
{
};
} // namespace

TEST_F(FrameBufferTest, FloatTargetIsCompleteWithAFourChannelTexture)
{
    ZFrameBufferObject target;
    // The whole output is compared, so any further text printed by Create would fail the test.
    ztest::CaptureStdout capture;
    ASSERT_TRUE(target.Create(128, 128, true));
    EXPECT_EQ(capture.Finish(), "Creating framebuffer: 128 128");
    EXPECT_TRUE(target.IsValid());
    EXPECT_TRUE(target.IsFloatFormat());
    ASSERT_TRUE(target.mTexture);
    EXPECT_EQ(target.mTexture->GetWidth(), 128);
    EXPECT_EQ(target.mTexture->GetHeight(), 128);
    EXPECT_EQ(target.mTexture->GetChannelCount(), 4);
    EXPECT_NE(target.mTexture->GetId(), 0u);
    // The completeness query applies to whatever framebuffer is bound, so the target is bound by
    // hand with raw GL and 0 is put back before it is destroyed.
    glBindFramebuffer(GL_FRAMEBUFFER, target.GetFramebuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.Destroy();
    EXPECT_FALSE(target.IsValid());
    EXPECT_FALSE(target.mTexture);
}

TEST_F(FrameBufferTest, CreatingKeepsTheCurrentBinding)
{
    ZFrameBufferObject outer, inner;
    ASSERT_TRUE(outer.Create(16, 16, false));
    outer.Bind();
    // Created while outer is bound: whatever binding Create does for its own setup has to be
    // undone when it returns.
    ASSERT_TRUE(inner.Create(8, 8, false));
    EXPECT_EQ(CurrentBinding(), outer.GetFramebuffer());
    outer.Unbind();
}

TEST_F(FrameBufferTest, BindingsNestAndRestoreThePreviousOne)
{
    ZFrameBufferObject a, b;
    ASSERT_TRUE(a.Create(32, 32, false));
    ASSERT_TRUE(b.Create(64, 64, false));
    // Bindings form a stack: b goes on top of a and must come off first. The renderer's target
    // height follows along, 32, then 64, back to 32, and the window's height once both are gone.
    a.Bind();
    b.Bind();
    EXPECT_EQ(CurrentBinding(), b.GetFramebuffer());
    EXPECT_EQ(ZFrameBufferObject::GetBoundFramebuffer(), b.GetFramebuffer());
    EXPECT_EQ(gRender.GetRenderTargetHeight(), 64);
    b.Unbind();
    EXPECT_EQ(CurrentBinding(), a.GetFramebuffer());
    EXPECT_EQ(gRender.GetRenderTargetHeight(), 32);
    EXPECT_TRUE(a.IsBound());
    EXPECT_FALSE(b.IsBound());
    a.Unbind();
    EXPECT_EQ(CurrentBinding(), 0u);
    EXPECT_EQ(ZFrameBufferObject::GetBoundFramebuffer(), 0u);
    EXPECT_EQ(gRender.GetRenderTargetHeight(), ztest::HeadlessGL::kHeight);
}

TEST_F(FrameBufferTest, DrawingIntoATargetLandsInItsTexture)
{
    ZFrameBufferObject target;
    ASSERT_TRUE(target.Create(64, 64, false));
    target.Bind();
    // Viewport and projection both span 64 × 64, so one unit is one pixel: the quad covers (4, 4),
    // while (40, 40) keeps the clear colour.
    gRender.SetViewport(0, 0, 64, 64);
    gRender.SetMatrix(ZMatrixType::Projection, mat4x4::MakeOrtho(0, 64, 0, 64, -1, 1));
    gRender.SetClearColor(0, 0, 1, 1);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    std::vector<ZVertex> quad = Quad(0, 0, 16, 16, vec4(1, 0, 0, 1));
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), int(quad.size()));
    // Draws are batched; without the flush the pixels could be read before the quad is drawn.
    gRender.Flush();
    EXPECT_EQ(PixelOf(target.GetFramebuffer(), 4, 4), kRed);
    EXPECT_EQ(PixelOf(target.GetFramebuffer(), 40, 40), kBlue);
    target.Unbind();
    gRender.SetViewport(0, 0, ztest::HeadlessGL::kWidth, ztest::HeadlessGL::kHeight);
    EXPECT_EQ(Pixel(4, 4), kBlack) << "the window was not drawn into";
}

TEST_F(FrameBufferTest, ContextRecreatedRebuildsValidTargets)
{
    // Nothing is created in `never`; the notification must not turn it into a valid target.
    ZFrameBufferObject target, never;
    ASSERT_TRUE(target.Create(16, 8, false));
    // A lost context takes the target's GL objects with it.
    GLuint lostFramebuffer = target.GetFramebuffer();
    GLuint lostTexture = target.mTexture->GetId();
    glDeleteFramebuffers(1, &lostFramebuffer);
    glDeleteTextures(1, &lostTexture);
    ztest::CaptureStdout capture;
    NotificationManager::Instance().Notify("ContextRecreated");
    const std::string out = capture.Finish();
    // A substring search, since other listeners may print during the same notification.
    EXPECT_NE(out.find("Creating framebuffer: 16 8"), std::string::npos) << out;
    EXPECT_TRUE(target.IsValid());
    ASSERT_TRUE(target.mTexture);
    EXPECT_EQ(target.mTexture->GetWidth(), 16);
    // GL may hand out a deleted name again, so a comparison with the old names would prove
    // nothing; the test asks GL whether the new ones are live objects.
    const GLuint texture = target.mTexture->GetId();
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    ASSERT_EQ(glIsFramebuffer(target.GetFramebuffer()), GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, target.GetFramebuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(static_cast<GLuint>(attached), texture) << "the rebuilt target draws into its own texture";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_FALSE(never.IsValid());
}

TEST_F(FrameBufferTest, GrabTargetFollowsTheWindowSize)
{
    ZRenderTarget* grab = gRender.GetGrabTarget();
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->GetWidth(), ztest::HeadlessGL::kWidth);
    gRender.SetViewport(10, 10, 100, 100);
    EXPECT_EQ(gRender.GetGrabTarget(), grab) << "a viewport change at the same window size keeps it";
    // The window size changes first, then SetViewport is called; the grab target is looked at
    // after both. It is fetched afresh, because the old pointer need not be the current target any
    // more.
    gPlatform->SetWindowSize(200, 100);
    gRender.SetViewport(0, 0, 200, 100);
    ASSERT_NE(gRender.GetGrabTarget(), nullptr);
    EXPECT_EQ(gRender.GetGrabTarget()->GetWidth(), 200);
    EXPECT_EQ(gRender.GetGrabTarget()->GetHeight(), 100);
    // The platform and renderer are globals, so the headless size is restored, which also checks
    // the way back.
    gPlatform->SetWindowSize(ztest::HeadlessGL::kWidth, ztest::HeadlessGL::kHeight);
    gRender.SetViewport(0, 0, ztest::HeadlessGL::kWidth, ztest::HeadlessGL::kHeight);
    EXPECT_EQ(gRender.GetGrabTarget()->GetWidth(), ztest::HeadlessGL::kWidth);
}

TEST_F(FrameBufferTest, GrabScreenCopiesTheFrameIncludingPendingDraws)
{
    ZRenderTarget* grab = gRender.GetGrabTarget();
    ASSERT_NE(grab, nullptr);
    std::vector<ZVertex> quad = Quad(20, 30, 60, 70, vec4(0, 1, 0, 1));
    gRender.DrawArrays(GL_TRIANGLES, quad.data(), int(quad.size()));
    EXPECT_EQ(Stats().mDrawCalls, 0u) << "still in the batch";
    // The quad is still waiting in the batch, so GrabScreen has to flush it before copying. (40,
    // 50) lies in the quad and (100, 100) outside it.
    gRender.GrabScreen();
    EXPECT_EQ(PixelOf(grab->GetFramebuffer(), 40, 50), kGreen);
    EXPECT_EQ(PixelOf(grab->GetFramebuffer(), 100, 100), kBlack);
    EXPECT_EQ(CurrentBinding(), 0u) << "the frame buffer bound before is bound again";
    EXPECT_EQ(Pixel(40, 50), kGreen);
}
