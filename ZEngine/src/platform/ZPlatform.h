// The platform object: the engine's one window onto the device. The shell writes the screen and
// window sizes, the resolution-limit scale factor and the safe-area insets into it, and runs its
// per-frame step from the draw callback; everything else reads them.
#pragma once

#include "core/ZPlatformHooks.h"
#include "math/ZRectF.h"
#include "math/vec2i.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class ZPlatformType : int32_t
{
    Android = 0,
    PC = 1,
    iOS = 2,
    MacOS = 3,
    Unknown = 4,
};

// Safe-area insets in pixels.
struct ZSafeAreaInsets
{
    float mLeft = 0.0f;
    float mRight = 0.0f;
    float mTop = 0.0f;
    float mBottom = 0.0f;
};

struct ZColor;

class ZPlatform
{
public:
    ZPlatform() = default;
    virtual ~ZPlatform() = default;

    ZPlatform(const ZPlatform&) = delete;
    ZPlatform& operator=(const ZPlatform&) = delete;

    virtual void MinimizeApplication() {}

    // The folder of converted content (packed copies, converted textures): "data/android", "ios",
    // "data/pc", else "data". Also read by the resource loader's thread; depends only on the type.
    virtual std::string GetPlatformDataDirectory() const;

    virtual bool IsDirectory(const std::string& path) const;
    virtual void EnumerateFiles(const std::string& folder, bool recursive,
                                const std::function<void(const ZDirectoryEntry&)>& callback) const;

    // UTF-8 forms: converted to wide text and passed to the wide operations.
    void ShowMessageBox(const std::string& title, const std::string& text);
    int32_t ShowConfirmBox(const std::string& title, const std::string& text);
    virtual void ShowMessageBoxW(const std::wstring& title, const std::wstring& text);
    // Returns 11 where no confirm box can be shown.
    virtual int32_t ShowConfirmBoxW(const std::wstring& title, const std::wstring& text);
    // An empty path where no dialog can be shown.
    virtual std::string ShowSaveDialog(int32_t kind, const std::string& suggestion);
    // The callback is called only when a path was chosen.
    virtual void ShowOpenDialog(int32_t kind, const std::vector<std::string>& filters,
                                const std::function<void(const std::string&)>& callback);
    // Changes the colour in place when the user picks one.
    virtual void PickColor(ZColor&) {}
    virtual std::string MakeRelativePath(const std::string& path) const { return path; }

    // Position (0, 0) and the window size here; the phone leaves out its safe-area insets.
    virtual ZRectF GetScreenSafeArea() const;
    // The window size here; the phone's true screen size there.
    virtual vec2i GetScreenSize() const { return GetWindowSize(); }
    vec2i GetWindowSize() const { return vec2i(mWindowWidth, mWindowHeight); }
    void GetScreenSizePixels(int32_t& width, int32_t& height) const
    {
        const vec2i size = GetScreenSize();
        width = size.x;
        height = size.y;
    }

    // True only when both the mouse and the keyboard are locked.
    bool IsInputLocked() const;
    // Locks (or unlocks) the mouse, then the keyboard.
    void LockInput(bool lock);

    // Inches, from the screen size in pixels and the native density.
    virtual float GetScreenDiagonal();
    virtual float GetNativeDPI();
    // -1 where the density is unknown.
    virtual float GetScreenDPI();
    virtual void SetEmulatedScreenDPI(float) {}
    virtual void SetEmulateTouchInput(bool) {}
    virtual void OpenURL(const std::string& url);
    virtual void ShowError(const std::string&) {}
    virtual std::string GetDefaultLocale() const { return "en"; }
    virtual void CheckBuildFlag() {}

    virtual ZPlatformType GetPlatformType() const { return ZPlatformType::Unknown; }
    bool IsAndroid() const { return GetPlatformType() == ZPlatformType::Android; }
    bool IsPC() const { return GetPlatformType() == ZPlatformType::PC; }
    bool IsIOS() const { return GetPlatformType() == ZPlatformType::iOS; }
    bool IsMobile() const { return IsAndroid() || IsIOS(); }

    // Stored only; the desktop shell also shows it on its window.
    virtual void SetWindowTitle(const std::wstring& title) { mWindowTitle = title; }
    const std::wstring& GetWindowTitle() const { return mWindowTitle; }

    // The screen's true size in pixels; written once by the shell's start-up.
    void SetScreenPixelSize(int32_t width, int32_t height)
    {
        mScreenWidth = width;
        mScreenHeight = height;
    }
    int32_t GetScreenPixelWidth() const { return mScreenWidth; }
    int32_t GetScreenPixelHeight() const { return mScreenHeight; }


    // The GL drawable's size in pixels; written by the shell at the start of every frame.
    void SetWindowSize(int32_t width, int32_t height)
    {
        mWindowWidth = width;
        mWindowHeight = height;
    }
    int32_t GetWindowWidth() const { return mWindowWidth; }
    int32_t GetWindowHeight() const { return mWindowHeight; }

    // 1080 divided by the screen height in pixels when that height exceeds 1080, else 1.
    void SetScaleFactor(float factor) { mScaleFactor = factor; }
    float GetScaleFactor() const { return mScaleFactor; }

    void SetSafeAreaInsets(const ZSafeAreaInsets& insets) { mSafeAreaInsets = insets; }
    const ZSafeAreaInsets& GetSafeAreaInsets() const { return mSafeAreaInsets; }

    // One frame after the shell has stored the sizes and resized: input update, frame time,
    // global clock, application update, frame start, application draw, frame end.
    virtual void StepFrame();

private:
    std::wstring mWindowTitle;
    int32_t mScreenWidth = 0;
    int32_t mScreenHeight = 0;
    int32_t mWindowWidth = 0;
    int32_t mWindowHeight = 0;
    float mScaleFactor = 1.0f;
    ZSafeAreaInsets mSafeAreaInsets;
};

// The one platform object, created by a static initialiser of the shell and never destroyed.
extern ZPlatform* gPlatform;
