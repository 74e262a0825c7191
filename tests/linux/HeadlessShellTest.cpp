/*
 * Runs the shell without a window and checks what a frame does to the platform, the scene, the
 * picture and the application. Most tests let the fixture start a shell, draw frames by hand and
 * then read the recording scene, the call log or the pixels. The tests of whole runs build their
 * own shell instead and put a local application in gApplication, which counts updates and notes
 * the input that arrives between them. The platform, the application, the scene manager and the
 * event dispatcher are shared by the whole process, so a test that replaces or registers something
 * there has to undo it before its locals go away.
 */
#include "app/Application.h"
#include "application/ZApplication.h"
#include "core/ZFileSystem.h"
#include "platform/ZPlatform.h"
#include "egl/ZEGLContext.h"
#include "linux/ZPlatformSetup.h"
#include "linux/ZScreenshot.h"
#include "resources/ZResourceManager.h"
#include "scene/ZSceneManager.h"
#include "script/ZLua.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessShellFixture.h"
#include "support/TempFolder.h"

#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZKey.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZTouchInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using ztest::CallLog;

namespace
{
// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class HeadlessShell : public ztest::HeadlessShellTest
{
};
} // namespace

TEST_F(HeadlessShell, TallPhoneDrawsAt1080AndKeepsTheTrueScreenSize)
{
    ZDeviceProfile phone;
    ASSERT_TRUE(phone.LoadFromFile(ZORVANE_SOURCE_DIR "/platform/linux/devices/phone-tall.json"));
    ASSERT_EQ(phone.mPointsWidth, 375.0f);
    ASSERT_EQ(phone.mPointsHeight, 812.0f);
    ASSERT_EQ(phone.mScale, 3.0f);
    // The program runs a profile with the phone platform; the desktop one comes back afterwards.
    struct PlatformSwap
    {
        // Being a destructor, this also runs when an ASSERT leaves the test early. ReplacePlatform
        // hands back the platform it takes out, which here is the phone one, so the delete frees
        // that and not the desktop platform.
        ~PlatformSwap() { delete ReplacePlatform(mPrevious); }
        ZPlatform* mPrevious;
    } swap{ ReplacePlatform(CreatePhonePlatform(phone)) };
    // The phone platform has to be in place by now, because start-up and the frame write their
    // sizes into whatever gPlatform points to.
    StartShell(phone);
    ASSERT_TRUE(mShell->HasContext());
    mShell->DrawFrame();

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    gPlatform->GetScreenSizePixels(screenWidth, screenHeight);
    EXPECT_EQ(screenWidth, 1125);
    EXPECT_EQ(screenHeight, 2436);
    EXPECT_TRUE(gPlatform->IsIOS());
    EXPECT_FLOAT_EQ(gPlatform->GetNativeDPI(), 489.0f);

    // The window size is the limited drawable, 499 by 1080, while the screen size stays at the
    // full 1125 by 2436. Code that mixes the two would be wrong by the factor of about 0.443.
    EXPECT_EQ(gPlatform->GetWindowHeight(), 1080);
    EXPECT_EQ(gPlatform->GetWindowWidth(), 499);
    EXPECT_EQ(gPlatform->GetScreenPixelWidth(), 1125);
    EXPECT_EQ(gPlatform->GetScreenPixelHeight(), 2436);
    EXPECT_FLOAT_EQ(gPlatform->GetScaleFactor(), 1080.0f / 2436.0f);
    // The scene is resized to the drawable, every frame.
    EXPECT_EQ(mScene->mWidth, 499);
    EXPECT_EQ(mScene->mHeight, 1080);
    EXPECT_NEAR(gPlatform->GetSafeAreaInsets().mTop, 44.0f * 3.0f * 1080.0f / 2436.0f, 1e-3);
}

TEST_F(HeadlessShell, FrameClearedToAColourReadsBackAsThatColour)
{
    StartShell();
    ASSERT_TRUE(mShell->HasContext());
    mScene->mClear = true;
    const float colour[4] = { 0.2f, 0.4f, 0.6f, 1.0f };
    std::copy(colour, colour + 4, mScene->mClearColor);
    mShell->DrawFrame();

    // ReadPixel packs red into the highest byte and alpha into the lowest. The channels are 0.2,
    // 0.4 and 0.6 times 255, which gives 51, 102 and 153.
    const uint32_t expected = (51u << 24) | (102u << 16) | (153u << 8) | 255u;
    EXPECT_EQ(ZEGLContext::ReadPixel(0, 0), expected);
    // The opposite corner of the 64 by 48 drawable, so a clear that covers only part of it is
    // noticed.
    EXPECT_EQ(ZEGLContext::ReadPixel(63, 47), expected);

    // The screenshot holds the same frame, top row first.
    const std::string path = mWritable + "frame.png";
    // WriteScreenshot prints nothing when it succeeds; the "Screenshot written" line in the run
    // test below comes from Run.
    ztest::CaptureStdout capture;
    ASSERT_TRUE(mShell->WriteScreenshot(path));
    EXPECT_EQ(capture.Finish(), "");
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ZScreenshot::ReadPNG(path, width, height, rgba));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    // With four bytes a pixel, these are the offsets of the first and the last pixel of the image.
    for (size_t i : { size_t(0), rgba.size() - 4 })
    {
        EXPECT_EQ(rgba[i + 0], 51);
        EXPECT_EQ(rgba[i + 1], 102);
        EXPECT_EQ(rgba[i + 2], 153);
        EXPECT_EQ(rgba[i + 3], 255);
    }
    // No temporary file may stay beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(HeadlessShell, ScreenshotRowsRunTopToBottom)
{
    StartShell();
    ASSERT_TRUE(mShell->HasContext());
    mShell->DrawFrame();
    // Paint the top half red and the bottom half blue, in GL's bottom-up rows.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so a box that starts at y 24 covers the upper half of the 48
    // rows.
    glScissor(0, 24, 64, 24);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, 64, 24);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const std::string path = mWritable + "halves.png";
    // The screenshot has to take the buffer as the raw GL calls above left it, without drawing a
    // new frame over the halves.
    ASSERT_TRUE(mShell->WriteScreenshot(path));
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ZScreenshot::ReadPNG(path, width, height, rgba));
    ASSERT_EQ(rgba.size(), 64u * 48u * 4u);
    // The first pixel belongs to the top row and must be red, the last one to the bottom row and
    // must be blue. Rows written in GL's own order would swap the two.
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[2], 0);
    EXPECT_EQ(rgba[rgba.size() - 4], 0);
    EXPECT_EQ(rgba[rgba.size() - 2], 255);
}

TEST_F(HeadlessShell, FirstFrameAndTheFrameAfterFocusHaveZeroStep)
{
    // Every frame from here on is 0.25 seconds after the one before, so the expected deltas are
    // exact and do not depend on the machine's speed.
    SetFrameStep(0.25);
    StartShell();
    mShell->RunFrames(3);
    ASSERT_EQ(mScene->mDeltas.size(), 3u);
    EXPECT_EQ(mScene->mDeltas[0], 0.0f);
    EXPECT_FLOAT_EQ(mScene->mDeltas[1], 0.25f);
    EXPECT_FLOAT_EQ(mScene->mDeltas[2], 0.25f);

    mShell->LoseFocus();
    // A long stall is passed on unclamped.
    SetFrameStep(30.0);
    // Losing the focus does not stop the frames: this one still updates the scene, with the full
    // 30 seconds.
    mShell->DrawFrame();
    EXPECT_FLOAT_EQ(mScene->mDeltas.back(), 30.0f);

    // Gaining the focus restarts the time measurement. The frame after it, the fifth in all and so
    // index 4, gets a step of 0, and the next one gets the 30 seconds again.
    mShell->GainFocus();
    mShell->RunFrames(2);
    EXPECT_EQ(mScene->mDeltas[4], 0.0f);
    EXPECT_FLOAT_EQ(mScene->mDeltas[5], 30.0f);
}

TEST_F(HeadlessShell, EachFrameResizesThenUpdatesThenDraws)
{
    StartShell();
    mShell->RunFrames(2);
    const std::vector<std::string> expected = { "scene resize", "scene update", "scene draw",
                                                "scene resize", "scene update", "scene draw" };
    std::vector<std::string> sceneCalls;
    // Entries that do not start with "scene" are left out, so only the order of the scene's own
    // calls is compared.
    for (const std::string& call : CallLog())
    {
        if (call.rfind("scene", 0) == 0)
            sceneCalls.push_back(call);
    }
    EXPECT_EQ(sceneCalls, expected);
    EXPECT_EQ(mScene->mWidth, 64);
    EXPECT_EQ(mScene->mHeight, 48);
}

TEST_F(HeadlessShell, ShutdownTwiceIsHarmless)
{
    StartShell();
    mShell->DrawFrame();
    // Drops what start-up and the frame logged, so that the log afterwards holds the calls of the
    // shutdown alone.
    CallLog().clear();
    mShell->Terminate();
    EXPECT_EQ(ZSceneManager::Instance()->GetCurrentScene(), nullptr);
    EXPECT_EQ(ZSceneManager::Instance()->GetScene("ZGameEditorScene"), nullptr);
    // Exactly one entry is expected, both now and after the further shutdown below; a second
    // deinitialize of the same scene would show up as an extra line.
    const std::vector<std::string> deinitialized = { "scene deinitialize" };
    EXPECT_EQ(CallLog(), deinitialized);
    // A third shutdown, after the shell's own two, still finds nothing to do.
    gApplication->Shutdown();
    EXPECT_EQ(CallLog(), deinitialized);
    // Destroys the shell inside the test, after the application has already been shut down, to
    // cover that order as well.
    mShell.reset();
}

TEST_F(HeadlessShell, StartUpPrintsTheFrameRateAndFocus)
{
    ztest::CaptureStdout capture;
    // The capture has to be open before this call, because the focus line is printed during
    // start-up.
    StartShell();
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("Application got focus.\n"), std::string::npos);
    EXPECT_EQ(gPlatform->GetWindowTitle(), L"Zorvane :: unsaved");
    ASSERT_NE(ZSceneManager::Instance()->GetScene("ZGameEditorScene"), nullptr);
    // No frame has been drawn yet, so it is start-up itself that must have initialized the editor
    // scene.
    EXPECT_TRUE(ZSceneManager::Instance()->GetScene("ZGameEditorScene")->IsInitialized());
}

TEST_F(HeadlessShell, ContentAndWritableFoldersAreMountedWithATrailingSlash)
{
    StartShell();
    const ZSearchPath* content = ZFileSystem::Instance()->FindSearchPath("content");
    const ZSearchPath* writable = ZFileSystem::Instance()->FindSearchPath("writable");
    ASSERT_NE(content, nullptr);
    ASSERT_NE(writable, nullptr);
    EXPECT_EQ(content->priority, -1);
    EXPECT_EQ(writable->priority, -2);
    // The expected path is the build folder's name with one slash added. The writable path already
    // ends in a slash when it is handed over, and it must come back without a second one.
    EXPECT_EQ(content->path, ZORVANE_CONTENT_BUILD_DIR "/");
    EXPECT_EQ(writable->path, mWritable);
    EXPECT_EQ(ZFileSystem::Instance()->GetWritablePath(), mWritable);
    EXPECT_TRUE(std::filesystem::is_directory(mWritable));
}

namespace
{
// A shell on a machine without OpenGL ES 3.
class ContextlessShell : public ZShell
{
public:
    using ZShell::ZShell;

protected:
    // Refusing the context is what puts the shell into the state under test; the two overrides
    // below show how it behaves from then on.
    bool CreateContext(int, int) override { return false; }
    void MakeCurrent() override { ++mMakeCurrentCalls; }
    void GetDrawableSize(int& width, int& height) override { width = height = 0; }

public:
    int mMakeCurrentCalls = 0;
};
} // namespace

TEST_F(HeadlessShell, MissingContextIsLoggedAndStartUpGoesOn)
{
    ZShellSettings settings;
    settings.mWritableDir = mWritable;
    settings.mProfile = SmallProfile();
    // Differs from the default of 60, so the logged line proves that the rate comes from the
    // profile.
    settings.mProfile.mMaxFPS = 120;
    ContextlessShell shell(settings);
    ztest::CaptureStderr log;
    {
        ztest::CaptureStdout quiet;
        shell.Start();
    }
    EXPECT_EQ(log.Finish(), "Failed to create ES context\nMax FPS: 120\n");
    EXPECT_FALSE(shell.HasContext());
    // Without a context there is nothing to make current, so the shell must not even try.
    EXPECT_EQ(shell.mMakeCurrentCalls, 0);
    // The application still started: the editor scene is current.
    ASSERT_NE(ZSceneManager::Instance()->GetCurrentScene(), nullptr);
    EXPECT_EQ(ZSceneManager::Instance()->GetCurrentScene()->GetName(), "ZGameEditorScene");
    // A frame without a drawable is a frame of size 0, and nothing can be read back.
    shell.DrawFrame();
    EXPECT_EQ(gPlatform->GetWindowWidth(), 0);
    EXPECT_EQ(gPlatform->GetWindowHeight(), 0);
    // The loader thread reports the images the start-up queued (icons, atlas pages) as it reads them.
    {
        ztest::CaptureStdout quiet;
        // Waiting here keeps the loader thread's lines out of the next capture, which has to match
        // one error message exactly.
        ZResourceManager::Instance().WaitUntilIdle();
    }
    ztest::CaptureStdout errors;
    EXPECT_FALSE(shell.WriteScreenshot(mWritable + "none.png"));
    EXPECT_EQ(errors.Finish(), "[ERR] Screenshot '" + mWritable + "none.png': there is no GL context\n");
    ztest::CaptureStdout quiet;
    // Ends the shell while its output is still captured. The quiet capture was made after the
    // shell, so it is gone before the shell's destructor runs.
    shell.Terminate();
}

TEST(Screenshot, BadImagesAndUnwritablePathsFailWithoutLeavingFiles)
{
    const std::vector<uint8_t> pixel = { 1, 2, 3, 4 };
    ztest::CaptureStdout capture;
    EXPECT_FALSE(ZScreenshot::WritePNG("/no/such/folder/shot.png", 1, 1, pixel));
    // A picture of 2 by 1 needs 8 bytes and only 4 are given. The next call passes a matching
    // empty buffer, yet a size of 0 is refused all the same.
    EXPECT_FALSE(ZScreenshot::WritePNG("unused.png", 2, 1, pixel));
    EXPECT_FALSE(ZScreenshot::WritePNG("unused.png", 0, 0, {}));
    EXPECT_EQ(capture.Finish(), "[ERR] Screenshot '/no/such/folder/shot.png': cannot write the file\n"
                                "[ERR] Screenshot 'unused.png': bad image size\n"
                                "[ERR] Screenshot 'unused.png': bad image size\n");
    EXPECT_FALSE(std::filesystem::exists("unused.png"));

    // A file that is no PNG reads as nothing.
    ztest::TempFolder folder;
    // The bytes begin with a correct PNG signature, so looking at the signature alone would not be
    // enough to refuse the file.
    folder.Put("not-a-png.png", "\x89PNG\r\n\x1a\n but then nothing");
    const std::string path = folder.Path() + "not-a-png.png";
    int width = -1;
    int height = -1;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(ZScreenshot::ReadPNG(path, width, height, rgba));
    EXPECT_TRUE(rgba.empty());
}

TEST_F(HeadlessShell, RunStopsAtTheFrameCountOrAtTheExitRequest)
{
    // The run ends with the application's shutdown; a local application keeps the global one's
    // exit flag clear for the other tests.
    struct CountingApplication : Application
    {
        void Update(float dt) override
        {
            Application::Update(dt);
            // The count goes up before the comparison, so the exit is requested during update
            // number mExitAt. The default of -1 is never reached, because the count starts at 0
            // and only grows.
            if (++mUpdates == mExitAt)
                RequestExit();
        }
        int mUpdates = 0;
        int mExitAt = -1;
    } application;
    // Kept so that it can be put back at the end; the local application dies with this test, and
    // gApplication must not go on pointing to it.
    ZApplicationInterface* const global = gApplication;
    gApplication = &application;

    ZShellSettings settings;
    settings.mWritableDir = mWritable;
    settings.mProfile = SmallProfile();
    {
        ztest::CaptureStdout quiet;
        // The shell lives in its own block, so it is destroyed while the local application is
        // still installed.
        ZHeadlessShell counted(settings);
        EXPECT_EQ(counted.Run(4, ""), 0);
    }
    EXPECT_EQ(application.mUpdates, 4);

    // The second run uses the same application object, so its count has to start again from 0.
    application.mUpdates = 0;
    application.mExitAt = 2;
    const std::string shot = mWritable + "exit.png";
    ztest::CaptureStdout out;
    {
        ZHeadlessShell endless(settings);
        // A frame count of -1 means no limit; only the exit request in the second update ends this
        // loop.
        EXPECT_EQ(endless.Run(-1, shot), 0);
    }
    // Two frames, then the screenshot's own frame after the loop ended.
    EXPECT_EQ(application.mUpdates, 3);
    const std::string printed = out.Finish();
    EXPECT_NE(printed.find("Screenshot written: '" + shot + "'\n"), std::string::npos) << printed;
    EXPECT_TRUE(std::filesystem::exists(shot));

    gApplication = global;
}

TEST_F(HeadlessShell, HeldKeysGoDownBeforeTheirFirstFrameAndUpAfterTheirLast)
{
    struct KeyApplication : Application
    {
        void Update(float dt) override
        {
            Application::Update(dt);
            // Counts after the base update, so mFrame is the number of finished frames and input
            // that arrives before frame n is noted with n - 1.
            ++mFrame;
        }
        void DispatchKeyboardEvent(ZKeyboardEvent* event) override
        {
            mSeen.push_back(std::to_string(mFrame) + (event->mType == ZKeyboardEventType::KeyDown ? " down " : " up ") +
                            std::to_string(event->mKey));
        }
        int mFrame = 0;
        std::vector<std::string> mSeen;
    } application;
    ZApplicationInterface* const global = gApplication;
    gApplication = &application;
    ZShellSettings settings;
    settings.mWritableDir = mWritable;
    settings.mProfile = SmallProfile();
    {
        ztest::CaptureStdout quiet;
        ZHeadlessShell shell(settings);
        // A hold is a key with its first and last frame, both included. The right key is held for
        // frames 2 and 3: it goes down when one update is done and up when three are. The up key
        // is held for frame 3 alone, so its entries carry 2 and 3.
        shell.SetKeyHolds({ { KEY_RIGHT, 2, 3 }, { KEY_UP, 3, 3 } });
        EXPECT_EQ(shell.Run(4, ""), 0);
    }
    gApplication = global;
    // Frame n's update sees the keys that went down before it; a key goes up after its last frame.
    EXPECT_EQ(application.mSeen, (std::vector<std::string>{ "1 down 141", "2 down 140", "3 up 141", "3 up 140" }));
}

TEST_F(HeadlessShell, HeldFingersGoDownBeforeTheirFirstFrameSlideAndLiftAfterTheirLast)
{
    struct FrameApplication : Application
    {
        void Update(float dt) override
        {
            Application::Update(dt);
            ++mFrame;
        }
        int mFrame = 0;
    } application;
    ZApplicationInterface* const global = gApplication;
    gApplication = &application;
    std::vector<std::string> seen;
    // Indexed by the touch event's type, so the words have to stay in the order of that
    // enumeration.
    const char* const kinds[] = { "begin", "end", "move", "cancel" };
    ptr<ZEventListenerTouch> listener = new ZEventListenerTouch(
        [&](ZTouchEvent* event) {
            const vec2 at = event->GetInfo()->GetLocation();
            seen.push_back(std::to_string(application.mFrame) + " " + kinds[static_cast<int>(event->mType)] + " " +
                           std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
        },
        0);
    // The listener refers to this test's local variables and the dispatcher is shared, so it has
    // to be removed again before the test returns.
    ZEventDispatcher::Instance()->AddListener(ptr<ZEventListenerBase>(listener.get()));
    ZShellSettings settings;
    settings.mWritableDir = mWritable;
    settings.mProfile = SmallProfile();
    {
        ztest::CaptureStdout quiet;
        ZHeadlessShell shell(settings);
        // The first finger slides from (10, 8) to (30, 8) over frames 1 to 3; the second taps frame 2.
        shell.SetTouchHolds({ { 10.0f, 8.0f, 30.0f, 8.0f, 1, 3 }, { 50.0f, 40.0f, 50.0f, 40.0f, 2, 2 } });
        // The slide takes equal steps from its first frame to its last: x is 10, 20 and 30 in
        // frames 1, 2 and 3. Holds count y from the top while events count from the bottom, so 8
        // becomes 48 - 8 = 40, and the tap at 40 becomes 8.
        EXPECT_EQ(shell.Run(4, ""), 0);
    }
    ZEventDispatcher::Instance()->RemoveListener(ptr<ZEventListenerBase>(listener.get()));
    gApplication = global;
    // Locations are y up from the 48-pixel-high drawable's bottom edge, from the very first frame on.
    EXPECT_EQ(seen, (std::vector<std::string>{ "0 begin 10,40", "1 move 20,40", "1 begin 50,8", "2 end 50,8",
                                               "2 move 30,40", "3 end 30,40" }));
}

TEST_F(HeadlessShell, StartUpMakesTheLuaHostAndRegistersTheScriptApi)
{
    StartShell();
    ZLuaState* state = ZLua::Instance().GetState();
    ASSERT_NE(state, nullptr);
    ztest::CaptureStdout quiet;
    // The script leaves its results in global variables, and the table of globals is read from C++
    // afterwards.
    ZLua::Instance().RunString("padKind = type(IsPadConnected) pad = IsPadConnected() exitKind = type(ExitApplication)"
                               " registered = gPlatform ~= nil and ZComponentScript ~= nil",
                               nullptr);
    quiet.Finish();
    ZLuaTable globals = ZLuaTable::Globals(state->GetLuaState());
    EXPECT_EQ(globals.GetAs<std::string>("padKind"), "function");
    // The fallback is true, so a variable that was never set fails the test and does not pass for
    // an absent pad.
    EXPECT_FALSE(globals.GetAs<bool>("pad", true)) << "no pad is attached";
    EXPECT_EQ(globals.GetAs<std::string>("exitKind"), "function");
    EXPECT_TRUE(globals.GetAs<bool>("registered"));
}
