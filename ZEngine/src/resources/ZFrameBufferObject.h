// ZFrameBufferObject: an off-screen render target, a GL frame buffer with one colour texture wrapped in a
// ZTexture so drawables bind it like any other. Bind and Unbind nest: each restores the binding it found.
// Valid targets rebuild themselves when "ContextRecreated" is posted. Main thread only.
#pragma once

#include "core/ptr.h"
#include "render/ZRenderTarget.h"
#include "resources/ZTexture.h"

#include <GLES3/gl3.h>

#include <cstdint>

class ZFrameBufferObject : public ZRenderTarget
{
public:
    ZFrameBufferObject();
    ~ZFrameBufferObject() override;
    ZFrameBufferObject(const ZFrameBufferObject&) = delete;
    ZFrameBufferObject& operator=(const ZFrameBufferObject&) = delete;

    bool Create(int width, int height, bool floatFormat);
    void Destroy();
    // Neither flushes the batch nor sets the viewport; the caller does both for the target's size.
    void Bind();
    void Unbind();

    bool IsValid() const override { return mValid; }
    bool IsBound() const { return mBound; }
    GLuint GetFramebuffer() const override { return mFramebuffer; }
    int GetWidth() const override { return mWidth; }
    int GetHeight() const override { return mHeight; }
    ZTexture* GetColorTexture() const override { return mTexture.get(); }
    bool IsFloatFormat() const { return mFloatFormat != 0; }

    // The frame buffer bound through Bind (0: the window's).
    static GLuint GetBoundFramebuffer();

    GLuint mFramebuffer = 0;
    GLuint mPreviousBinding = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mValid = false;
    bool mBound = false;
    int32_t mFloatFormat = 0;
    ptr<ZTexture> mTexture;

private:
    int32_t mPreviousTargetHeight = 0;
};
