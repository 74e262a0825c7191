/*
 * Forwards the shell's context calls to one EGL pbuffer context and reports a drawable of 0 by 0
 * while that context does not exist.
 */
#include "ZHeadlessShell.h"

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
