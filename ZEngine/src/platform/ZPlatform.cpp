/*
 * Runs the per-frame step and supplies the base behaviour for platforms lacking a feature: dialogs
 * give fixed or empty results, listings are empty and the density is unknown. The UTF-8 box calls
 * convert and forward to the virtual wide ones, so a platform overrides only those. Core code
 * reaches the current platform object through two hooks installed during static initialisation.
 */
#include "platform/ZPlatform.h"

#include "core/StringConversions.h"
#include "platform/ZApplicationInterface.h"
#include "platform/ZKeyboard.h"
#include "platform/ZMouse.h"
#include "core/ZClock.h"
#include "core/ZFrameClock.h"
#include "platform/ZPadListener.h"

#include <cmath>
#include <cstdio>

ZPlatform* gPlatform = nullptr;
ZApplicationInterface* gApplication = nullptr;

namespace
{
// Core's view of the platform object of the moment.
const bool sCoreHooksSet = [] {
    // Both hooks read gPlatform when called, not when installed, so they may be set before the
    // platform object exists. Until then the folder is "data" and listings call nothing back.
    gPlatformDataDirectoryHook = [] { return gPlatform ? gPlatform->GetPlatformDataDirectory() : std::string("data"); };
    gPlatformEnumerateFilesHook = [](const std::string& folder, bool recursive, const ZDirectoryCallback& callback) {
        if (gPlatform)
            gPlatform->EnumerateFiles(folder, recursive, callback);
    };
    return true;
}();
} // namespace

void ZPlatform::StepFrame()
{
    if (!gApplication)
        return;
    // While the level is held, the frame clock still ticks but the global clock does not advance
    // and the pad is not polled. A pad input that differs after the hold is reported at the next
    // normal frame, because the map compares with its last seen value.
    if (gApplication->IsLevelHeld())
    {
        gApplication->UpdateHeld(ZFrameClock::Get().Tick());
        gApplication->RenderFrame();
        return;
    }
    // Polled before the application update, so this frame's input events are dispatched before its
    // logic runs.
    if (gPadListener)
        gPadListener->Update();
    const float dt = ZFrameClock::Get().Tick();
    ZClock::GetGlobal().Advance(dt);
    gApplication->Update(dt);
    gApplication->RenderFrame();
}

std::string ZPlatform::GetPlatformDataDirectory() const
{
    switch (GetPlatformType())
    {
    case ZPlatformType::Android:
        return std::string("data") + "/android";
    case ZPlatformType::iOS:
        return "ios";
    case ZPlatformType::PC:
        return std::string("data") + "/pc";
    // Covers MacOS and Unknown.
    default:
        return "data";
    }
}

bool ZPlatform::IsDirectory(const std::string&) const
{
    return false;
}

void ZPlatform::EnumerateFiles(const std::string&, bool, const std::function<void(const ZDirectoryEntry&)>&) const {}

void ZPlatform::ShowMessageBox(const std::string& title, const std::string& text)
{
    ShowMessageBoxW(UTF8ToWide(title), UTF8ToWide(text));
}

int32_t ZPlatform::ShowConfirmBox(const std::string& title, const std::string& text)
{
    return ShowConfirmBoxW(UTF8ToWide(title), UTF8ToWide(text));
}

void ZPlatform::ShowMessageBoxW(const std::wstring&, const std::wstring&) {}

int32_t ZPlatform::ShowConfirmBoxW(const std::wstring&, const std::wstring&)
{
    return 11;
}

std::string ZPlatform::ShowSaveDialog(int32_t, const std::string&)
{
    return std::string();
}

void ZPlatform::ShowOpenDialog(int32_t, const std::vector<std::string>&, const std::function<void(const std::string&)>&)
{
}

float ZPlatform::GetNativeDPI()
{
    // Goes through the virtual call, so a platform that overrides GetScreenDPI, as the Linux one
    // does, also changes the diagonal.
    return GetScreenDPI();
}

float ZPlatform::GetScreenDPI()
{
    return -1.0f;
}

float ZPlatform::GetScreenDiagonal()
{
    const vec2i size = GetScreenSize();
    const float d = GetNativeDPI();
    const float w = static_cast<float>(size.x) / d;
    const float h = static_cast<float>(size.y) / d;
    return std::sqrt(w * w + h * h);
}

void ZPlatform::OpenURL(const std::string& url)
{
    std::printf("Trying to open URL: '%s'\n", url.c_str());
    std::fflush(stdout);
}

ZRectF ZPlatform::GetScreenSafeArea() const
{
    return ZRectF(0.0f, 0.0f, static_cast<float>(mWindowWidth), static_cast<float>(mWindowHeight));
}

bool ZPlatform::IsInputLocked() const
{
    return gMouse.IsInputLocked() && gKeyboard.IsInputLocked();
}

void ZPlatform::LockInput(bool lock)
{
    gMouse.LockInput(lock);
    gKeyboard.LockInput(lock);
}
