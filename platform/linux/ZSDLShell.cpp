/*
 * Runs the SDL window, its GL context and the event queue for the shell. Open must succeed before
 * CreateContext, which also gives the Linux platform its message-box presenters. PumpEvents
 * filters leftovers of a system box, offers the rest to ZSDLInput and handles quit and focus
 * itself. A stop request ends the pump and makes the presenters answer without showing a box. The
 * destructor undoes whatever part of this was reached, so a failed start needs no cleanup of its
 * own.
 */
#include "ZSDLShell.h"

#include "ZSDLInput.h"
#include "ZStopSignal.h"
#include "platform/ZApplicationInterface.h"
#include "core/StringConversions.h"
#include "platform/ZPlatform.h"
#include "platform/ZPlatformLinux.h"

#include <cstdio>
#include <cstring>
#include <vector>

ZSDLShell::~ZSDLShell()
{
    // The context goes before its window, and SDL itself last.
    if (mContext)
        SDL_GL_DeleteContext(mContext);
    if (auto* platform = dynamic_cast<ZPlatformLinux*>(gPlatform))
    {
        // The presenters hold this shell and its window, so they are removed before either is
        // gone.
        platform->SetBoxPresenter(nullptr);
        platform->SetConfirmPresenter(nullptr);
    }
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    if (mVideoStarted)
        SDL_Quit();
}

bool ZSDLShell::Open()
{
    // Touches and the mouse stay apart: nothing arrives twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // TERM and Ctrl+C are the shell's own: they must end the program even while a box is up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Installed before SDL_Init, so a stop signal during start-up is already the shell's to
    // handle.
    ZStopSignal::Install();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        mError = SDL_GetError();
        return false;
    }
    // Set only on success: CreateContext refuses to run without it, and the destructor calls
    // SDL_Quit only when it is set.
    mVideoStarted = true;
    return true;
}

bool ZSDLShell::HasDisplay() const
{
    const char* driver = mVideoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool ZSDLShell::CreateContext(int width, int height)
{
    if (!mVideoStarted)
        return false;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    mWindow = SDL_CreateWindow("Zorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!mWindow)
    {
        mError = SDL_GetError();
        return false;
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext)
    {
        mError = SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(mWindow, mContext);
    // Typed characters come as text events, for the focused text box; SDL starts them on most
    // desktops but not where a screen keyboard is known.
    SDL_StartTextInput();
    if (auto* platform = dynamic_cast<ZPlatformLinux*>(gPlatform))
    {
        SDL_Window* window = mWindow;
        // Where SDL finds no message system, the platform falls back to the engine's own dialogs.
        // A box asked for once the program is stopping, or ended by the stop, counts as shown.
        platform->SetBoxPresenter([this, window](const std::string& title, const std::string& text) {
            // Counting the box as shown keeps the platform from opening its own dialog while the
            // program is stopping.
            if (ZStopSignal::IsRequested())
                return true;
            const Uint32 shownAt = SDL_GetTicks();
            bool shown = false;
            {
                // The inner scope limits the watch to the time the box is up; it has ended before
                // the input queue is cleaned.
                ZStopSignal::BoxWatch watch;
                shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window) == 0;
            }
            DropInputSince(shownAt);
            return shown || ZStopSignal::IsRequested();
        });
        // Gives 0 for OK, kConfirmCancel for Cancel, a closed box or a stop, and -1 when SDL could
        // not show the box. The stop is tested before the status, so a box that the stop broke off
        // reads as a cancel, not as a failure.
        platform->SetConfirmPresenter([this, window](const std::string& title, const std::string& text) {
            if (ZStopSignal::IsRequested())
                return ZPlatformLinux::kConfirmCancel;
            const SDL_MessageBoxButtonData buttons[] = {
                { SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ZPlatformLinux::kConfirmCancel, "Cancel" },
                { SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK" },
            };
            const SDL_MessageBoxData box = { SDL_MESSAGEBOX_INFORMATION, window, title.c_str(), text.c_str(), 2, buttons,
                                             nullptr };
            const Uint32 shownAt = SDL_GetTicks();
            int pressed = 1;
            int status = 0;
            {
                ZStopSignal::BoxWatch watch;
                status = SDL_ShowMessageBox(&box, &pressed);
            }
            DropInputSince(shownAt);
            if (ZStopSignal::IsRequested())
                return ZPlatformLinux::kConfirmCancel;
            if (status != 0)
                return -1;
            // SDL reports -1 when the box is closed without a button. Passed on unchanged, that
            // would look like the failure value above.
            return pressed < 0 ? ZPlatformLinux::kConfirmCancel : pressed;
        });
    }
    // One frame per display refresh.
    SDL_GL_SetSwapInterval(1);
    return true;
}

void ZSDLShell::MakeCurrent()
{
    if (mWindow && mContext)
        SDL_GL_MakeCurrent(mWindow, mContext);
}

void ZSDLShell::GetDrawableSize(int& width, int& height)
{
    // Cleared first, so a caller gets 0 by 0 while there is no window.
    width = 0;
    height = 0;
    if (mWindow)
        SDL_GL_GetDrawableSize(mWindow, &width, &height);
}

int ZSDLShell::GetMaxFramesPerSecond()
{
    SDL_DisplayMode mode;
    const int display = mWindow ? SDL_GetWindowDisplayIndex(mWindow) : 0;
    // A failed display lookup gives a negative index, replaced by display 0. SDL reports a refresh
    // rate of 0 when it is unknown; the base class limit applies then.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return ZShell::GetMaxFramesPerSecond();
}

void ZSDLShell::DropInputSince(Uint32 shownAt)
{
    // Pumping first brings input still waiting in the system into SDL's queue, where the filter
    // can see it. The queue is emptied completely before the kept events go back in their old
    // order; putting them back inside the loop would make it read them again without end.
    SDL_PumpEvents();
    std::vector<SDL_Event> kept;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
    {
        // Event times and shownAt come from the same millisecond clock. With a box shown at 5000,
        // a key pressed at 4990 is kept and one pressed at 5000 is dropped.
        if (!IsSwallowed(event, event.common.timestamp >= shownAt))
            kept.push_back(event);
    }
    if (!kept.empty())
        SDL_PeepEvents(kept.data(), static_cast<int>(kept.size()), SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Decides whether an event belongs to a system box, and remembers swallowed presses so that their
// releases can be matched later.
bool ZSDLShell::IsSwallowed(const SDL_Event& event, bool duringBox)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
        if (!duringBox)
            return false;
        mSwallowedKeys.insert(event.key.keysym.scancode);
        return true;
    case SDL_KEYUP:
        // Does not depend on duringBox: a release is dropped only if its press was, even long
        // after the box closed. A key held since before the box is not in the set, so its release
        // gets through and the key does not stay down in the engine. Erasing the entry lets the
        // next press of that key count normally.
        return mSwallowedKeys.erase(event.key.keysym.scancode) > 0;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        return duringBox;
    default:
        return false;
    }
}

bool ZSDLShell::PumpEvents()
{
    if (ZStopSignal::IsRequested())
        return false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        // The rest of what was pressed for a system box.
        if (IsSwallowed(event, false))
            continue;
        // Metrics are read anew for each event, so positions stay right when the window is resized
        // partway through the queue.
        if (ZSDLInput::HandleEvent(event, ZSDLInput::GetMetrics(mWindow)))
            continue;
        switch (event.type)
        {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            // mFocused lets LoseFocus and GainFocus run only on a real change. It starts true, so
            // the focus event of a newly opened window does not call GainFocus.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mFocused)
            {
                mFocused = false;
                LoseFocus();
            }
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !mFocused)
            {
                mFocused = true;
                GainFocus();
            }
            break;
        default:
            break;
        }
    }
    return true;
}

void ZSDLShell::Present()
{
    SDL_GL_SwapWindow(mWindow);
    // The title the application last set, shown on the window.
    if (gPlatform && gPlatform->GetWindowTitle() != mShownTitle)
    {
        // The last title is remembered so that SDL is called only when it changes, not at each
        // frame.
        mShownTitle = gPlatform->GetWindowTitle();
        SDL_SetWindowTitle(mWindow, WideToUTF8(mShownTitle).c_str());
    }
}
