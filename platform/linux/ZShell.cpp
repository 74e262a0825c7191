#include "ZShell.h"

#include "ZScreenshot.h"
#include "platform/ZApplicationInterface.h"
#include "core/ZFileSystem.h"
#include "core/ZFrameClock.h"
#include "core/ZLog.h"
#include "platform/ZAnalyticsClient.h"
#include "platform/ZGDPRController.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZPadListener.h"
#include "platform/ZPlatform.h"
#include "platform/ZPlatformLinux.h"
#include "platform/ZSystemLog.h"
#include "platform/ZTouchInput.h"
#include "render/ZRender.h"
#include "resources/ZResourceManager.h"
#include "script/ZLua.h"
#include "script/ZLuaBind.h"
#include "widgets/ZWidgetDialogs.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
// The publisher identifier the consent request names: a setting of the build.
constexpr const char* kConsentPublisherId = "pub-zorvane";
// Held fingers get touch identifiers far from those of a real screen.
constexpr int64_t kHeldTouchId = int64_t(1) << 40;

// The game clock of a run with a fixed frame step: frame n of the run reads n / 60 s.
int64_t sFixedFrames = 0;

int64_t FixedStepNanoseconds()
{
    return sFixedFrames * 1000000000 / ZShell::kFixedFramesPerSecond;
}
} // namespace

ZShell::ZShell(ZShellSettings settings) : mSettings(std::move(settings))
{
    mMetrics = mSettings.mProfile.ComputeMetrics();
}

void ZShell::Start()
{
    if (mStarted)
        return;
    mStarted = true;

    // The launch: the analytics client is configured first.
    if (ZAnalyticsClient* analytics = GetAnalyticsClient())
        analytics->Configure();
    // The gamepad listener exists from the platform's start; it opens no device until its first update.
    ZPadListener::Create();
    // So does the Lua host, whose first global is the pad query.
    if (ZLuaState* state = ZLua::Instance().GetState())
        ZLuaSetFunction(state->GetLuaState(), "IsPadConnected", &IsPadConnected);

    // The view load: the stored consent answer, then the request for fresh consent information.
    ZGDPRController::Instance()->LoadStoredConsent();
    ZGDPRController::Instance()->RequestConsentInfo(kConsentPublisherId);

    mHasContext = CreateContext(mMetrics.mDrawableWidth, mMetrics.mDrawableHeight);
    if (!mHasContext)
        SystemLog("Failed to create ES context");

    if (gPlatform)
    {
        gPlatform->SetScaleFactor(mMetrics.mScaleFactor);
        gPlatform->SetScreenPixelSize(mMetrics.mScreenWidth, mMetrics.mScreenHeight);
    }

    const int maxFps = GetMaxFramesPerSecond();
    SystemLog("Max FPS: " + std::to_string(maxFps));
    SetPreferredFramesPerSecond(maxFps);

    SetupGL();

    // The first return to the active state at launch.
    GainFocus();

    // The desktop's dialogs are drawn over the program and go on with its frames.
    if (auto* desktop = dynamic_cast<ZPlatformLinux*>(gPlatform))
    {
        mDialogs = std::make_shared<ZWidgetDialogs>([this] { return mRunning && RunFrame(); });
        desktop->SetDesktopDialogs(mDialogs);
    }
}

void ZShell::SetupGL()
{
    if (mHasContext)
        MakeCurrent();

    ZFileSystem* files = ZFileSystem::Instance();
    files->AddSearchPath("content", mSettings.mContentDir, -1);
    std::error_code ignored;
    if (!mSettings.mWritableDir.empty())
        std::filesystem::create_directories(mSettings.mWritableDir, ignored);
    files->SetWritablePath(mSettings.mWritableDir);
    files->AddSearchPath("writable", mSettings.mWritableDir, -2);

    gRender.InitState();
    gRender.Init();
    if (gApplication)
        gApplication->Init();
    ZFrameClock::Get().SetNextDeltaZero(true);
}

void ZShell::DrawFrame()
{
    int width = 0;
    int height = 0;
    if (mHasContext)
        GetDrawableSize(width, height);
    UpdatePlatformScreen(width, height);
    gRender.SetViewport(0, 0, width, height);
    if (gApplication)
        gApplication->OnResize(width, height);
    if (gPlatform)
        gPlatform->StepFrame();
}

void ZShell::UpdatePlatformScreen(int width, int height)
{
    if (!gPlatform)
        return;
    gPlatform->SetWindowSize(width, height);
    gPlatform->SetSafeAreaInsets(mSettings.mProfile.SafeAreaInsetsPixels(mMetrics));
}

void ZShell::LoseFocus()
{
    if (gApplication)
        gApplication->OnLostFocus();
}

void ZShell::GainFocus()
{
    ZFrameClock::Get().SetNextDeltaZero(true);
    if (gApplication)
        gApplication->OnGotFocus();
}

void ZShell::Terminate()
{
    if (!gApplication)
        return;
    gApplication->Shutdown();
    if (mHasContext)
        MakeCurrent();
    gApplication->Shutdown();
}

bool ZShell::WriteScreenshot(const std::string& path)
{
    if (!mHasContext)
    {
        LogError("Screenshot '" + path + "': there is no GL context");
        return false;
    }
    int width = 0;
    int height = 0;
    GetDrawableSize(width, height);
    return ZScreenshot::Capture(path, width, height);
}

int ZShell::Capture(const std::string& path)
{
    if (!WriteScreenshot(path))
        return 1;
    std::printf("Screenshot written: '%s'\n", path.c_str());
    return 0;
}

void ZShell::SetKeyHolds(const std::vector<ZKeyHold>& holds)
{
    mKeyHolds = holds;
}

void ZShell::SendKeyHolds(int frame, bool before)
{
    for (const ZKeyHold& hold : mKeyHolds)
    {
        if (frame != (before ? hold.mFirst : hold.mLast))
            continue;
        ZKeyboardEvent event(before ? ZKeyboardEventType::KeyDown : ZKeyboardEventType::KeyUp, hold.mKey);
        gKeyboard.OnKeyEvent(&event);
    }
}

void ZShell::SetTouchHolds(const std::vector<ZTouchHold>& holds)
{
    mTouchHolds = holds;
}

void ZShell::SendTouchHolds(int frame, bool before)
{
    if (mTouchHolds.empty())
        return;
    // The touch table measures y from the window's height: known before the first frame too.
    int width = 0;
    int height = 0;
    if (mHasContext)
        GetDrawableSize(width, height);
    UpdatePlatformScreen(width, height);
    for (size_t i = 0; i < mTouchHolds.size(); ++i)
    {
        const ZTouchHold& hold = mTouchHolds[i];
        if (frame < hold.mFirst || frame > hold.mLast)
            continue;
        const int64_t id = kHeldTouchId + static_cast<int64_t>(i);
        if (!before)
        {
            if (frame == hold.mLast)
                ZTouchInput::TouchesEnded(1, &id, &hold.mToX, &hold.mToY);
            continue;
        }
        if (frame == hold.mFirst)
        {
            ZTouchInput::TouchesBegan(1, &id, &hold.mFromX, &hold.mFromY);
            continue;
        }
        const float t = static_cast<float>(frame - hold.mFirst) / static_cast<float>(hold.mLast - hold.mFirst);
        const float x = hold.mFromX + (hold.mToX - hold.mFromX) * t;
        const float y = hold.mFromY + (hold.mToY - hold.mFromY) * t;
        ZTouchInput::TouchesMoved(1, &id, &x, &y, nullptr, nullptr);
    }
}

void ZShell::StepFrame()
{
    if (mFixedStep)
        ++sFixedFrames;
    DrawFrame();
}

bool ZShell::RunFrame()
{
    if (mStopping || (mFrameLimit >= 0 && mDrawn >= mFrameLimit) || !PumpEvents() ||
        (gApplication && gApplication->IsExitRequested()))
    {
        mStopping = true;
        return false;
    }
    SendKeyHolds(mDrawn + 1, true);
    SendTouchHolds(mDrawn + 1, true);
    // On the fixed step every load asked for by the frames before is ready for this frame's update,
    // however long the loader took, so that the frames do not depend on the machine's speed.
    if (mFixedStep)
        ZResourceManager::Instance().WaitUntilIdle();
    const auto begin = std::chrono::steady_clock::now();
    StepFrame();
    mFrameStats.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    ++mDrawn;
    SendKeyHolds(mDrawn, false);
    SendTouchHolds(mDrawn, false);
    if (!mScreenshot.empty() && mDrawn == mFrameLimit)
    {
        mCaptured = true;
        mStatus = Capture(mScreenshot);
    }
    Present();
    return true;
}

int ZShell::Run(int frames, const std::string& screenshot)
{
    Start();
    if (!HasContext())
    {
        Terminate();
        return 1;
    }
    mFixedStep = HasFixedFrameStep();
    if (mFixedStep)
    {
        sFixedFrames = 0;
        ZFrameClock::Get().SetTimeSource(&FixedStepNanoseconds);
    }
    mFrameLimit = frames;
    mScreenshot = screenshot;
    mDrawn = 0;
    mStatus = 0;
    mCaptured = false;
    mStopping = false;
    mRunning = true;
    while (RunFrame())
    {
    }
    mRunning = false;
    // Stopped before the frame count: the screenshot shows one more frame.
    if (!mScreenshot.empty() && !mCaptured)
    {
        StepFrame();
        mStatus = Capture(mScreenshot);
    }
    Terminate();
    if (mFixedStep)
        ZFrameClock::Get().SetTimeSource(nullptr);
    std::printf("%s\n", mFrameStats.Summary().c_str());
    std::fflush(stdout);
    return mStatus;
}
