// A fresh silent kit for each test, a scratch content folder, and the audio manager shut down
// afterwards. The manager itself is the one global instance, as the game uses it.
#pragma once

#include "audio/Wwise.h"
#include "audio/ZAudioManager.h"
#include "audio/ZSilentSoundKit.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes an empty file under the scratch content folder.
    void WritePackage(const std::string& relative);
    // Package present, manager started and focused, as the application does it; calls cleared.
    void StartAudio();

    ztest::TempFolder mFolder;
    // The scratch content folder, without the final "/".
    std::filesystem::path mContent = std::filesystem::path(mFolder.Path()).parent_path();
    ZSilentSoundKit mKit;
    ZAudioManager* mManager = nullptr;
};
