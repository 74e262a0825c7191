// The headless shell: the same start-up and frame order as the windowed one, on an EGL pbuffer of
// the profile's drawable size (Mesa's surfaceless platform, no X server), driven by a frame count
// or by tests. Nothing is presented; screenshots read the pbuffer back. Run steps the game clock
// by a fixed 1/60 s a frame.
#pragma once

#include "egl/ZEGLContext.h"
#include "ZShell.h"

class ZHeadlessShell : public ZShell
{
public:
    using ZShell::ZShell;

    // Draws `count` frames (tests drive the shell through this between their own steps).
    void RunFrames(int count);

protected:
    bool CreateContext(int width, int height) override;
    void MakeCurrent() override;
    void GetDrawableSize(int& width, int& height) override;
    bool HasFixedFrameStep() const override { return true; }

private:
    ZEGLContext mContext;
};
