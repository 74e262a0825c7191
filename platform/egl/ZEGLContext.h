// A headless OpenGL ES 3 context on an EGL pbuffer (Mesa's surfaceless platform): an RGBA8
// colour buffer with 24-bit depth and 8-bit stencil, so framebuffer 0 behaves like a device's
// drawable. The headless shell and the render tests draw into it and read the pixels back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ZEGLContext
{
public:
    ZEGLContext() = default;
    ~ZEGLContext();

    ZEGLContext(const ZEGLContext&) = delete;
    ZEGLContext& operator=(const ZEGLContext&) = delete;

    // Opens the display, picks the configuration, creates the pbuffer and the context and makes
    // them current on the calling thread. Logs "[ERR] " and returns false on any failure.
    bool Create(int width, int height);
    void Destroy();
    bool MakeCurrent();
    bool IsValid() const { return mContext != nullptr; }

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // RGBA8 pixels of the rectangle (x, y from the bottom-left, as GL counts) of the currently
    // bound read framebuffer, rows bottom-up as GL returns them.
    static std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);

    // One pixel as 0xRRGGBBAA.
    static uint32_t ReadPixel(int x, int y);

private:
    void* mDisplay = nullptr;
    void* mSurface = nullptr;
    void* mContext = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};
