/*
 * Builds an off-screen target from a GL frame buffer and one colour texture, and switches
 * rendering to it and back. Create allocates both and leaves the previously bound frame buffer
 * bound again, whether it succeeds or not. Bind saves the file-wide record of the current target
 * in the object and replaces it; Unbind puts it back, so nested targets must be unbound in reverse
 * order. The file also installs the hook through which the renderer makes targets.
 */
#include "resources/ZFrameBufferObject.h"

#include "core/NotificationManager.h"
#include "render/ZRender.h"
#include "render/ZRenderHooks.h"

#include <cstdio>

namespace
{
// The renderer's record of the frame buffer bound through Bind, and the height rectangles flip by.
GLuint sBoundFramebuffer = 0;
int32_t sBoundTargetHeight = 0;

// Asks GL itself rather than the record kept by Bind, so Create can restore a frame buffer that
// was bound some other way.
GLuint CurrentFramebuffer()
{
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    return static_cast<GLuint>(binding);
}
// The renderer's screen grab is one of these, made through its hook.
const bool sRenderTargetHookSet = [] {
    // Runs during static initialisation. The caller receives a heap object, or null when creation
    // fails.
    gCreateRenderTargetHook = [](int width, int height) -> ZRenderTarget* {
        auto* target = new ZFrameBufferObject();
        if (target->Create(width, height, false))
            return target;
        delete target;
        return nullptr;
    };
    return true;
}();
} // namespace

GLuint ZFrameBufferObject::GetBoundFramebuffer()
{
    return sBoundFramebuffer;
}

ZFrameBufferObject::ZFrameBufferObject()
{
    // Rebuilding allocates an empty texture, so what was drawn into the target before is not
    // brought back.
    NotificationManager::Instance().Subscribe("ContextRecreated", this, [this](Any) {
        if (mValid)
            Create(mWidth, mHeight, mFloatFormat != 0);
    });
}

ZFrameBufferObject::~ZFrameBufferObject()
{
    // The subscribed callback captures this, so it must not outlive the object.
    NotificationManager::Instance().Unsubscribe("ContextRecreated", this);
    // The GL frame buffer goes with its owner, valid or not.
    if (mFramebuffer != 0)
        glDeleteFramebuffers(1, &mFramebuffer);
    mTexture.reset();
}

bool ZFrameBufferObject::Create(int width, int height, bool floatFormat)
{
    std::printf("Creating framebuffer: %d %d", width, height);
    if (mFramebuffer != 0)
    {
        glDeleteFramebuffers(1, &mFramebuffer);
        mFramebuffer = 0;
    }
    mTexture.reset();
    mPreviousBinding = CurrentFramebuffer();
    // Discards an error left by earlier calls, which would otherwise be taken for a failure of the
    // bind checked below.
    glGetError();
    glGenFramebuffers(1, &mFramebuffer);
    glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    GLenum error = glGetError();
    if (mFramebuffer == 0 || error != GL_NO_ERROR)
    {
        mValid = false;
        glBindFramebuffer(GL_FRAMEBUFFER, mPreviousBinding);
        std::printf("Framebuffer error: %d", int(error));
        return false;
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    gRender.BindTextureId(texture, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, floatFormat ? GL_RGBA32F : GL_RGBA, width, height, 0, GL_RGBA,
                 floatFormat ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    error = glGetError();
    if (texture == 0 || error != GL_NO_ERROR)
    {
        mValid = false;
        gRender.BindTextureId(0, 0);
        if (texture != 0)
            glDeleteTextures(1, &texture);
        glBindFramebuffer(GL_FRAMEBUFFER, mPreviousBinding);
        std::printf("Framebuffer error: %d, tex: %d", int(error), int(texture));
        return false;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The default minifying filter needs mipmaps; this texture has a single level and would be
    // incomplete without a filter such as GL_LINEAR.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);

    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        mValid = true;
        mWidth = width;
        mHeight = height;
        mFloatFormat = floatFormat ? 1 : 0;
        // Wrapped only once the frame buffer is complete; until then the failure paths delete the
        // raw texture themselves.
        mTexture = ZTexture::CreateFromId(texture, width, height, 4);
    }
    else
    {
        mValid = false;
        std::printf("Framebuffer incomplete!");
        // Nothing wraps the texture, so nothing else would ever delete it.
        gRender.BindTextureId(0, 0);
        glDeleteTextures(1, &texture);
    }
    gRender.BindTexture(nullptr, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, mPreviousBinding);
    return mValid;
}

void ZFrameBufferObject::Destroy()
{
    // Also an invalid target's frame buffer: it was allocated all the same.
    if (mFramebuffer != 0)
        glDeleteFramebuffers(1, &mFramebuffer);
    mTexture.reset();
    // Clearing the name keeps the destructor or a later Create from deleting it again, and
    // clearing mValid stops the rebuild on "ContextRecreated".
    mFramebuffer = 0;
    mValid = false;
}

void ZFrameBufferObject::Bind()
{
    // There is one saved slot per object. Binding A and then B stores A in B, so unbinding B
    // returns to A, and unbinding A returns to what was there before.
    mPreviousBinding = sBoundFramebuffer;
    mPreviousTargetHeight = sBoundTargetHeight;
    sBoundFramebuffer = mFramebuffer;
    sBoundTargetHeight = mHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    gRender.SetRenderTargetHeight(mHeight);
    mBound = true;
}

void ZFrameBufferObject::Unbind()
{
    sBoundFramebuffer = mPreviousBinding;
    sBoundTargetHeight = mPreviousTargetHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, mPreviousBinding);
    gRender.SetRenderTargetHeight(mPreviousTargetHeight);
    mBound = false;
}
