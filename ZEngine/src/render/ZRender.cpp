// The renderer's state cache, frames and start-up.
#include "render/ZRender.h"

#include "core/ZLog.h"
#include "platform/ZPlatform.h"
#include "render/ZEngineStats.h"
#include "render/ZGLDispatch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

ZRender gRender;

namespace
{
// Relative comparison of one rectangle component, the renderer's notion of "unchanged".
bool SameComponent(float current, float next)
{
    float base = next == 0.0f ? 1.0f : next;
    return std::fabs((current - next) / base) < 1e-6f;
}

bool SameRect(const float* rect, int x, int y, int w, int h)
{
    return SameComponent(rect[0], float(x)) && SameComponent(rect[1], float(y)) &&
           SameComponent(rect[2], float(w)) && SameComponent(rect[3], float(h));
}
} // namespace

void ZRender::InitState()
{
    gGL.Disable(GL_CULL_FACE);
    gGL.Disable(GL_DITHER);
    gGL.ClearColor(mClearColor[0], mClearColor[1], mClearColor[2], mClearColor[3]);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mBlendEnabled ? gGL.Enable(GL_BLEND) : gGL.Disable(GL_BLEND);
    mDepthTest ? gGL.Enable(GL_DEPTH_TEST) : gGL.Disable(GL_DEPTH_TEST);
    gGL.DepthMask(mDepthWrite ? GL_TRUE : GL_FALSE);
    GLboolean mask = mColorMask ? GL_TRUE : GL_FALSE;
    gGL.ColorMask(mask, mask, mask, mask);
    gGL.DepthFunc(mDepthFunc);
    mActiveTextureUnit = GL_TEXTURE0;
    gGL.ActiveTexture(GL_TEXTURE0);
}

void ZRender::Init()
{
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* shading = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    std::printf("GL vendor: %s\n", vendor ? vendor : "");
    std::printf("GL version: %s\n", version ? version : "");
    std::printf("GL shaders version: %s\n", shading ? shading : "");
    std::printf("GL extensions:\n");

    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions)
    {
        std::printf("Supported extensions:\n");
        std::istringstream stream(extensions);
        std::string name;
        while (stream >> name)
        {
            std::printf("- %s\n", name.c_str());
            mExtensions.insert(name);
        }
    }
    mFramebufferFetch =
        HasExtension("GL_ARM_shader_framebuffer_fetch") || HasExtension("GL_EXT_shader_framebuffer_fetch");
    GetGLVersion();
}

bool ZRender::HasExtension(const char* name) const
{
    return name && mExtensions.count(name) != 0;
}

int ZRender::GetGLVersion()
{
    if (mGLVersion != 0)
        return mGLVersion;
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text)
    {
        mGLVersion = 1;
        return mGLVersion;
    }
    if (std::strncmp(text, "OpenGL ES ", 10) == 0)
        text += 10;
    char* end = nullptr;
    long major = std::strtol(text, &end, 10);
    if (end == text || *end != '.')
    {
        mGLVersion = 1;
        return mGLVersion;
    }
    const char* minorText = end + 1;
    long minor = std::strtol(minorText, &end, 10);
    mGLVersion = static_cast<int32_t>(major * 100 + minor * 10);
    std::printf("Detected GL version: %d\n", mGLVersion);
    return mGLVersion;
}

void ZRender::BeginFrame()
{
    ZEngineStats::Instance()->ResetCounters();
}

void ZRender::EndFrame()
{
    Flush();
    ++mFrameCount;
}

void ZRender::Flush()
{
}

int ZRender::GetRenderTargetHeight() const
{
    if (mRenderTargetHeight > 0)
        return mRenderTargetHeight;
    return gPlatform ? gPlatform->GetWindowHeight() : 0;
}

void ZRender::SetViewport(int x, int y, int w, int h)
{
    if (SameRect(mViewport, x, y, w, h))
        return;
    Flush();
    mViewport[0] = float(x);
    mViewport[1] = float(y);
    mViewport[2] = float(w);
    mViewport[3] = float(h);
    gGL.Viewport(x, GetRenderTargetHeight() - y - h, w, h);
    SetScissor(x, y, w, h);
}

void ZRender::SetScissor(int x, int y, int w, int h)
{
    if (SameRect(mScissor, x, y, w, h))
        return;
    Flush();
    mScissor[0] = float(x);
    mScissor[1] = float(y);
    mScissor[2] = float(w);
    mScissor[3] = float(h);
    gGL.Scissor(x, GetRenderTargetHeight() - y - h, w, h);
}

void ZRender::SetScissorTest(bool on)
{
    Flush();
    on ? gGL.Enable(GL_SCISSOR_TEST) : gGL.Disable(GL_SCISSOR_TEST);
}

void ZRender::SetClearColor(float r, float g, float b, float a)
{
    mClearColor[0] = r;
    mClearColor[1] = g;
    mClearColor[2] = b;
    mClearColor[3] = a;
    gGL.ClearColor(r, g, b, a);
}

void ZRender::Clear(GLbitfield mask)
{
    Flush();
    bool depthWrite = mDepthWrite;
    if (!depthWrite)
        SetDepthWrite(true);
    gGL.Clear(mask);
    SetDepthWrite(depthWrite);
}

void ZRender::SetBlendEnabled(bool on)
{
    if (on == mBlendEnabled)
        return;
    Flush();
    mBlendEnabled = on;
    on ? gGL.Enable(GL_BLEND) : gGL.Disable(GL_BLEND);
}

void ZRender::SetDepthTest(bool on)
{
    if (on == mDepthTest)
        return;
    Flush();
    mDepthTest = on;
    on ? gGL.Enable(GL_DEPTH_TEST) : gGL.Disable(GL_DEPTH_TEST);
}

void ZRender::SetDepthWrite(bool on)
{
    if (on == mDepthWrite)
        return;
    Flush();
    mDepthWrite = on;
    gGL.DepthMask(on ? GL_TRUE : GL_FALSE);
}

void ZRender::SetColorMask(bool on)
{
    if (on == mColorMask)
        return;
    Flush();
    mColorMask = on;
    GLboolean mask = on ? GL_TRUE : GL_FALSE;
    gGL.ColorMask(mask, mask, mask, mask);
}

void ZRender::SetDepthFunc(GLenum func)
{
    if (func == mDepthFunc)
        return;
    Flush();
    mDepthFunc = func;
    gGL.DepthFunc(func);
}
