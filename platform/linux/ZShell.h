// The Linux stand-in for the phone's application delegate and GL view controller: the start-up
// order (context, resolution limit, frame rate, file-system roots, renderer, application), one
// frame per call of DrawFrame, focus changes and termination. The windowed and the headless shell
// differ only in how they get a context and a drawable.
#pragma once

#include "ZDeviceProfile.h"
#include "ZFrameStats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZWidgetDialogs;

// A key held down from the start of frame mFirst to the end of frame mLast (frames count from 1).
struct ZKeyHold
{
    int mKey = 0;
    int mFirst = 1;
    int mLast = 1;
};

// A finger on the screen from the start of frame mFirst to the end of frame mLast: down at
// (mFromX, mFromY), drawable pixels from the top-left corner, it slides in equal steps to
// (mToX, mToY), reached on frame mLast, and is lifted there.
struct ZTouchHold
{
    float mFromX = 0.0f;
    float mFromY = 0.0f;
    float mToX = 0.0f;
    float mToY = 0.0f;
    int mFirst = 1;
    int mLast = 1;
};

struct ZShellSettings
{
    std::string mContentDir;
    std::string mWritableDir;
    ZDeviceProfile mProfile;
};

class ZShell
{
public:
    explicit ZShell(ZShellSettings settings);
    virtual ~ZShell() = default;

    ZShell(const ZShell&) = delete;
    ZShell& operator=(const ZShell&) = delete;

    // The launch: view load, GL set-up and the first return to the active state. A context that
    // cannot be made is logged and start-up goes on, as on the device.
    void Start();
    // One frame of the draw callback: sizes and insets into the platform, viewport, resize, frame step.
    void DrawFrame();
    void LoseFocus();
    void GainFocus();
    // Termination and the controller's tear-down: the application shuts down twice, harmlessly.
    void Terminate();

    // Start, then frames until `frames` (when >= 0) are drawn, the events ask to stop or the
    // application requests its exit; the screenshot after the last frame when `screenshot` is not
    // empty; termination, then the frame statistics on one line of standard output. Returns the
    // process status: 0, or 1 without a context or screenshot. With a fixed frame step the game
    // clock advances by 1 / kFixedFramesPerSecond before each frame, whatever the frame really took.
    // The desktop platform's dialogs go on with Run's frames while they are open; outside Run they
    // cancel at once.
    int Run(int frames, const std::string& screenshot);

    static constexpr int64_t kFixedFramesPerSecond = 60;
    // The frames Run has drawn so far and their times.
    const ZFrameStats& GetFrameStats() const { return mFrameStats; }
    // Keys pressed and released by frame number during Run, as if typed on the keyboard.
    void SetKeyHolds(const std::vector<ZKeyHold>& holds);
    // Fingers put down, moved and lifted by frame number during Run, as on a touch screen; each hold
    // is a finger of its own.
    void SetTouchHolds(const std::vector<ZTouchHold>& holds);

    // Writes the frame last drawn (before presenting) as a PNG; false with a logged error otherwise.
    bool WriteScreenshot(const std::string& path);

    bool HasContext() const { return mHasContext; }
    const ZScreenMetrics& GetMetrics() const { return mMetrics; }
    const ZShellSettings& GetSettings() const { return mSettings; }

protected:
    // Creates an OpenGL ES 3 context (RGBA8, depth 24, stencil 8) with a drawable of the given size.
    virtual bool CreateContext(int width, int height) = 0;
    virtual void MakeCurrent() = 0;
    virtual void GetDrawableSize(int& width, int& height) = 0;
    // The display's refresh rate; the profile's value where there is no display.
    virtual int GetMaxFramesPerSecond() { return mSettings.mProfile.mMaxFPS; }
    virtual void SetPreferredFramesPerSecond(int /*fps*/) {}
    // Handles pending window events; false when the program should stop.
    virtual bool PumpEvents() { return true; }
    // Shows the frame just drawn.
    virtual void Present() {}
    // True where nobody watches the frames (headless): Run then steps the game clock by a fixed
    // 1/60 s a frame, as a recorder would, so a run gives the same frames on any machine. A window
    // keeps the real clock.
    virtual bool HasFixedFrameStep() const { return false; }

private:
    void SetupGL();
    int Capture(const std::string& path);
    // A frame of Run, with the fixed step's clock advanced first when there is one.
    void StepFrame();
    // One frame of Run: events, holds, the frame, the screenshot when it is the last, presenting.
    // False, from then on, once the run is to stop.
    bool RunFrame();

    void SendKeyHolds(int frame, bool before);
    void SendTouchHolds(int frame, bool before);
    // The drawable's size and the profile's insets into the platform.
    void UpdatePlatformScreen(int width, int height);

    ZShellSettings mSettings;
    std::vector<ZKeyHold> mKeyHolds;
    std::vector<ZTouchHold> mTouchHolds;
    ZFrameStats mFrameStats;
    ZScreenMetrics mMetrics;
    bool mHasContext = false;
    bool mStarted = false;
    // Run's state, which the dialogs' frames share.
    bool mRunning = false;
    bool mStopping = false;
    bool mFixedStep = false;
    int mFrameLimit = -1;
    int mDrawn = 0;
    int mStatus = 0;
    bool mCaptured = false;
    std::string mScreenshot;
    // Handed to the desktop platform, which holds it weakly.
    std::shared_ptr<ZWidgetDialogs> mDialogs;
};
