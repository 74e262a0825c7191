// ZRender: the OpenGL ES back end. One global object, `gRender`, reached directly by every
// drawable. It caches the GL state so that a GL call is issued only when a value changes, and
// every real change flushes the pending vertex batch first.
#pragma once

#include "core/ZObject.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <set>
#include <string>

class ZRender : public ZObject
{
public:
    ZRender() = default;

    // Start-up, once, with the GL context current: InitState, then Init.
    void InitState();
    void Init();

    bool HasExtension(const char* name) const;
    bool IsFramebufferFetchSupported() const { return mFramebufferFetch; }
    int GetGLVersion();

    void BeginFrame();
    void EndFrame();
    uint64_t GetFrameCount() const { return mFrameCount; }
    void Flush();

    // Window rectangles in integer pixels, y measured from the top of the bound target.
    void SetViewport(int x, int y, int w, int h);
    void SetScissor(int x, int y, int w, int h);
    void SetScissorTest(bool on);
    int GetViewportWidth() const { return static_cast<int>(mViewport[2]); }
    int GetViewportHeight() const { return static_cast<int>(mViewport[3]); }

    // Height used to turn top-down window rectangles into GL's bottom-up ones: the bound
    // off-screen target's height, or 0 for the window (the platform's window height).
    void SetRenderTargetHeight(int height) { mRenderTargetHeight = height; }
    int GetRenderTargetHeight() const;

    void SetClearColor(float r, float g, float b, float a);
    void Clear(GLbitfield mask);

    void SetBlendEnabled(bool on);
    void SetDepthTest(bool on);
    bool GetDepthTest() const { return mDepthTest; }
    void SetDepthWrite(bool on);
    bool GetDepthWrite() const { return mDepthWrite; }
    void SetColorMask(bool on);
    void SetDepthFunc(GLenum func);

    float mClearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GLenum mDepthFunc = GL_LESS;
    float mScissor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mViewport[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool mBlendEnabled = false;
    bool mDepthTest = false;
    bool mDepthWrite = false;
    bool mColorMask = true;
    uint64_t mFrameCount = 0;
    GLenum mActiveTextureUnit = 0;
    int32_t mGLVersion = 0;
    std::set<std::string> mExtensions;
    bool mFramebufferFetch = false;

private:
    int mRenderTargetHeight = 0;
};

extern ZRender gRender;
