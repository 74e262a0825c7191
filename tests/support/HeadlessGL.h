// The headless GL context of the render tests: one EGL pbuffer per test process, made current
// for each test, with the renderer's start-up run once on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ztest
{
class HeadlessGL
{
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;

    // Creates the context on first use and makes it current; false when EGL is unavailable.
    static bool MakeCurrent();

    // Mounts the build's content folder (the shaders) as a "content" root unless it is mounted.
    static void MountContent();

    // The renderer's InitState and Init, once per process, after MakeCurrent.
    static bool InitRenderer();

    // 0xRRGGBBAA of the pixel at (x, y), y measured from the top of the frame like the
    // renderer's window rectangles.
    static uint32_t PixelFromTop(int x, int y);
};

// Base fixture: a current context of kWidth × kHeight, the platform's window size set to it and
// the renderer started. Tests are skipped, not failed, only when no context can be made at all.
class HeadlessGLTest : public ::testing::Test
{
protected:
    void SetUp() override;
};
} // namespace ztest
