#include "SoundTestFixture.h"

#include "core/ZFileSystem.h"
#include "support/CaptureOutput.h"

#include <fstream>
#include <unistd.h>

void SoundTest::SetUp()
{
    mContent = std::filesystem::temp_directory_path() /
               ("zorvane_sound_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(mContent);
    std::filesystem::create_directories(mContent);
    ZFileSystem::Instance()->ResetForTesting();
    ZFileSystem::Instance()->AddSearchPath("content", mContent.string() + "/", -1);
    Wwise::SetSoundKit(&mKit);
    mManager = ZAudioManager::GetInstance();
}

void SoundTest::TearDown()
{
    ztest::CaptureStdout quiet;
    mManager->Shutdown();
    quiet.Finish();
    Wwise::SetSoundKit(nullptr);
    ZFileSystem::Instance()->ResetForTesting();
    std::filesystem::remove_all(mContent);
}

void SoundTest::WritePackage(const std::string& relative)
{
    const std::filesystem::path file = mContent / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "package";
}

void SoundTest::StartAudio()
{
    WritePackage("sounds/ios/sound.pck");
    ztest::CaptureStdout quiet;
    ASSERT_TRUE(mManager->Init(true, true));
    mManager->OnGotFocus();
    quiet.Finish();
    mKit.mCalls.clear();
}
