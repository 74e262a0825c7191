/*
 * Gives each audio test a clean file system and its own kit, and detaches both afterwards.
 */
#include "SoundTestFixture.h"

#include "core/ZFileSystem.h"
#include "support/CaptureOutput.h"

#include <fstream>

void SoundTest::SetUp()
{
    ZFileSystem::Instance()->ResetForTesting();
    ZFileSystem::Instance()->AddSearchPath("content", mContent.string() + "/", -1);
    Wwise::SetSoundKit(&mKit);
    mManager = ZAudioManager::GetInstance();
}

void SoundTest::TearDown()
{
    ztest::CaptureStdout quiet;
    // Shutdown still calls into the kit, so it must run before the kit is detached.
    mManager->Shutdown();
    quiet.Finish();
    Wwise::SetSoundKit(nullptr);
    ZFileSystem::Instance()->ResetForTesting();
}

void SoundTest::WritePackage(const std::string& relative)
{
    mFolder.Put(relative, "package");
}

void SoundTest::StartAudio()
{
    WritePackage("sounds/ios/sound.pck");
    ztest::CaptureStdout quiet;
    ASSERT_TRUE(mManager->Init(true, true));
    mManager->OnGotFocus();
    quiet.Finish();
    // Start-up calls are dropped so tests compare just their own.
    mKit.mCalls.clear();
}
