// The windowed shell: an SDL2 window with an OpenGL ES 3.0 context, one frame per display refresh,
// SDL's events turned into focus changes, input and quit.
#pragma once

#include "ZShell.h"

#include <SDL.h>

#include <set>

class ZSDLShell : public ZShell
{
public:
    using ZShell::ZShell;
    ~ZSDLShell() override;

    // The last SDL error of a failed start, for the caller's message.
    const std::string& GetError() const { return mError; }
    bool Open();
    // False when SDL's video driver shows nothing (the off-screen or dummy driver, taken where no
    // display is found or asked for by SDL_VIDEODRIVER).
    bool HasDisplay() const;

protected:
    bool CreateContext(int width, int height) override;
    void MakeCurrent() override;
    void GetDrawableSize(int& width, int& height) override;
    int GetMaxFramesPerSecond() override;
    bool PumpEvents() override;
    void Present() override;

private:
    // SDL's box takes no input through the window, yet the window goes on receiving it (without a
    // window manager the box never gets the keyboard): keys pressed and text typed while the box was
    // up, and later the release of those keys, never reach the widgets under it.
    void DropInputSince(Uint32 shownAt);
    bool IsSwallowed(const SDL_Event& event, bool duringBox);

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    bool mVideoStarted = false;
    bool mFocused = true;
    std::string mError;
    std::wstring mShownTitle;
    std::set<int> mSwallowedKeys;
};
