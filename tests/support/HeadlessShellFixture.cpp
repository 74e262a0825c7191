#include "support/HeadlessShellFixture.h"

#include "audio/Wwise.h"
#include "core/ZFileSystem.h"
#include "core/ZFrameClock.h"
#include "resources/ZResourceManager.h"
#include "scene/ZSceneManager.h"
#include "widgets/ZUIManager.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace ztest
{
namespace
{
int64_t sNow = 0;
int64_t sStep = 0;

int64_t ManualClock()
{
    sNow += sStep;
    return sNow;
}
} // namespace

void HeadlessShellTest::SetFrameStep(double seconds)
{
    sStep = static_cast<int64_t>(std::llround(seconds * 1e9));
}

ZDeviceProfile HeadlessShellTest::SmallProfile()
{
    ZDeviceProfile profile;
    profile.mPointsWidth = 64;
    profile.mPointsHeight = 48;
    profile.mScale = 1;
    return profile;
}

ZDeviceProfile HeadlessShellTest::EditorProfile()
{
    ZDeviceProfile profile = SmallProfile();
    profile.mPointsWidth = 800;
    profile.mPointsHeight = 600;
    return profile;
}

ZShellSettings HeadlessShellTest::DemoSettings(const ZDeviceProfile& profile) const
{
    ZShellSettings settings;
    settings.mContentDir = ZORVANE_CONTENT_BUILD_DIR "/";
    settings.mWritableDir = mWritable;
    settings.mProfile = profile;
    return settings;
}

void HeadlessShellTest::SetUp()
{
    CallLog().clear();
    ZFileSystem::Instance()->ResetForTesting();
    sNow = 0;
    SetFrameStep(0.0);
    ZFrameClock::Get().SetTimeSource(&ManualClock);
    Wwise::SetSoundKit(&mKit);
    mWritable = mWritableFolder.Path();
}

void HeadlessShellTest::StartShell(const ZDeviceProfile& profile)
{
    const ZShellSettings settings = DemoSettings(profile);
    // The demo content starts its level by itself, and the level's textures load (and print) on the
    // loader thread while a test watches the output. A game configuration in the writable folder,
    // which the file system searches first, keeps the editor scene from starting it.
    mWritableFolder.Put("gameConfig.json", "{}");
    mShell = std::make_unique<ZHeadlessShell>(settings);
    mShell->Start();
    // The editor scene asks for its bitmap font's page in the background; the load prints, so it
    // ends here, before anything a test watches.
    ZResourceManager::Instance().WaitUntilIdle();
    // The recording scene draws the whole frame itself: the editor's view, which would paint the
    // editor scene over it, is taken off the screen.
    ZUIManager::Instance()->Clear();
    mScene = new RecordingScene();
    ZSceneManager::Instance()->AddScene(mScene);
    ZSceneManager::Instance()->SetCurrentScene(mScene->GetName(), false);
    CallLog().clear();
}

void HeadlessShellTest::TearDown()
{
    if (mShell)
        mShell->Terminate();
    mShell.reset();
    mScene.reset();
    Wwise::SetSoundKit(nullptr);
    ZFileSystem::Instance()->ResetForTesting();
    ZFrameClock::Get().SetTimeSource(nullptr);
}
} // namespace ztest
