// Headless EGL context: surfaceless Mesa display, pbuffer surface, ES 3 context.
#include "egl/ZEGLContext.h"

#include "core/ZLog.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace
{
EGLDisplay OpenDisplay()
{
    // Prefer the surfaceless platform explicitly: it needs neither a window system nor a GPU.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Without a display this asks for the client extensions, and the result is null where EGL does
    // not support that query, so it is tested before the search.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (getPlatformDisplay && clientExtensions &&
        std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
    {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY)
            return display;
    }
    // Also reached when the surfaceless platform is offered but gives no display. The caller tests
    // the result for EGL_NO_DISPLAY.
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}
} // namespace

ZEGLContext::~ZEGLContext()
{
    Destroy();
}

// Releases whatever an earlier call made before checking the new size, so a failed call leaves the
// object empty even if it held a working context.
bool ZEGLContext::Create(int width, int height)
{
    Destroy();
    if (width <= 0 || height <= 0)
    {
        LogError("EGL: invalid pbuffer size");
        return false;
    }

    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    {
        LogError("EGL: unable to open a display");
        return false;
    }
    // Each handle is stored as soon as it exists, so that Destroy can undo exactly the steps done
    // when a later one fails.
    mDisplay = display;

    // eglCreateContext makes a context for the API bound on this thread, so OpenGL ES has to be
    // bound before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        LogError("EGL: OpenGL ES is not available");
        Destroy();
        return false;
    }

    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // A search that matches nothing still succeeds with a count of 0, so both results are checked.
    // The sizes asked for are minimums.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
    {
        LogError("EGL: no RGBA8/D24/S8 OpenGL ES 3 pbuffer configuration");
        Destroy();
        return false;
    }

    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
    {
        LogError("EGL: unable to create the pbuffer");
        Destroy();
        return false;
    }
    mSurface = surface;

    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
    {
        LogError("EGL: unable to create an OpenGL ES 3 context");
        Destroy();
        return false;
    }
    mContext = context;
    mWidth = width;
    mHeight = height;

    // MakeCurrent logs its own failure, so none is logged here.
    if (!MakeCurrent())
    {
        Destroy();
        return false;
    }
    return true;
}

bool ZEGLContext::MakeCurrent()
{
    if (!mContext)
        return false;
    if (!eglMakeCurrent(mDisplay, mSurface, mSurface, mContext))
    {
        LogError("EGL: unable to make the context current");
        return false;
    }
    return true;
}

// The context is released from the calling thread first, because EGL puts off destroying a context
// or surface that is still current. A repeated call finds no display and only resets the fields.
void ZEGLContext::Destroy()
{
    if (mDisplay)
    {
        EGLDisplay display = mDisplay;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (mContext)
            eglDestroyContext(display, mContext);
        if (mSurface)
            eglDestroySurface(display, mSurface);
        // The display stays initialised: EGL displays are shared per process and reference
        // counted by nobody, so terminating one would pull it from under another context.
    }
    mDisplay = nullptr;
    mSurface = nullptr;
    mContext = nullptr;
    mWidth = 0;
    mHeight = 0;
}

std::vector<uint8_t> ZEGLContext::ReadPixels(int x, int y, int width, int height)
{
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    // Four bytes a pixel, widened before multiplying so that the product does not overflow int:
    // 1280 by 720 takes 3,686,400 bytes.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows are packed without padding, as the buffer size assumes. The setting stays in the GL
    // state afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

uint32_t ZEGLContext::ReadPixel(int x, int y)
{
    std::vector<uint8_t> p = ReadPixels(x, y, 1, 1);
    // Red goes in the top byte: 255, 128, 0, 255 gives 0xFF8000FF. The casts come first because
    // shifting a promoted int by 24 could reach its sign bit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
