#include "ZHeadlessShell.h"

#include <cstdio>

bool ZHeadlessShell::CreateContext(int width, int height)
{
    return mContext.Create(width, height);
}

void ZHeadlessShell::MakeCurrent()
{
    mContext.MakeCurrent();
}

void ZHeadlessShell::GetDrawableSize(int& width, int& height)
{
    width = mContext.IsValid() ? mContext.GetWidth() : 0;
    height = mContext.IsValid() ? mContext.GetHeight() : 0;
}

void ZHeadlessShell::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        DrawFrame();
}

int ZHeadlessShell::Run(int frames, const std::string& screenshot)
{
    Start();
    RunFrames(frames);
    int status = HasContext() ? 0 : 1;
    if (!screenshot.empty())
    {
        if (WriteScreenshot(screenshot))
            std::printf("Screenshot written: '%s'\n", screenshot.c_str());
        else
            status = 1;
    }
    Terminate();
    return status;
}
