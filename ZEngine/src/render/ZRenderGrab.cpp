// The renderer's screen grab: a window-sized render target (made by the resources area's hook) that GrabScreen copies the frame drawn so far
// into, for sprites whose blend mode reads the pixels beneath them on GL without framebuffer fetch.
#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "render/ZRenderHooks.h"
#include "render/ZRenderTarget.h"

namespace
{
int WindowWidth()
{
    return gPlatform ? gPlatform->GetWindowWidth() : 0;
}
int WindowHeight()
{
    return gPlatform ? gPlatform->GetWindowHeight() : 0;
}
} // namespace

void ZRender::UpdateGrabTarget()
{
    const int w = WindowWidth(), h = WindowHeight();
    if (mGrabTarget && (w == 0 || h == 0 || (mGrabTarget->GetWidth() == w && mGrabTarget->GetHeight() == h)))
        return;
    if (w == 0 || h == 0)
        return;
    delete mGrabTarget;
    mGrabTarget = gCreateRenderTargetHook ? gCreateRenderTargetHook(w, h) : nullptr;
    if (!mGrabTarget)
        return;
    BindTexture(mGrabTarget->GetColorTexture(), 0);
    if (GetGLVersion() == 200)
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, w, h, 0);
}

void ZRender::GrabScreen()
{
    if (!mGrabTarget)
        return;
    Flush();
    const int w = WindowWidth(), h = WindowHeight();
    if (GetGLVersion() > 299)
    {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGetError();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glGetError();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mGrabTarget->GetFramebuffer());
        glGetError();
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glGetError();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glGetError();
        return;
    }
    glViewport(0, 0, w, h);
    BindTexture(mGrabTarget->GetColorTexture(), 0);
    BindTexture(nullptr, 1);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    BindTexture(nullptr, 0);
    const int vx = int(mViewportRect.Position().x), vy = int(mViewportRect.Position().y);
    const int vw = int(mViewportRect.Size().x), vh = int(mViewportRect.Size().y);
    glViewport(vx, h - (vy + vh), vw, vh);
}
