// Smoke run of the game as a player starts it: the `zorvane` program, headless, on the built demo
// content for a few hundred frames with keys held (roll right, jump, grab and roll on). The run
// must log no error of the engine's own kinds, end with its frame statistics, move the creature
// and change the picture well beyond the first frame's.
#include "ProgramRun.h"
#include "linux/ZScreenshot.h"
#include "linux/ZShellOptions.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace ztest;

TEST(DemoSmoke, HeldKeysPlayTheLevelWithoutErrorsMovingTheCreatureAndThePicture)
{
    TempFolder folder;
    const std::string writable = "--headless --writable '" + folder.Path() + "' --size 640x360";

    const ProgramRun first = RunProgram(writable + " --frames 1 --screenshot '" + folder.Path() + "first.png'");
    ASSERT_EQ(first.mStatus, 0) << first.mOutput;
    EXPECT_EQ(ErrorLines(first.mOutput), std::vector<std::string>()) << first.mOutput;

    // Roll right over the spikes, jump, then roll on with the grab wave held into the crates. The
    // user's own configuration folder is not the run's: nothing is written there.
    const std::string config = folder.Path() + "config";
    const ProgramRun played = RunProgram(writable +
                                  " --frames 300 --press Right@30-300 --press Up@150-152 --press Control@200-300"
                                  " --screenshot '" + folder.Path() + "last.png'",
                                         "XDG_CONFIG_HOME='" + config + "' ZORVANE_USER_DATA_DIR=");
    ASSERT_EQ(played.mStatus, 0) << played.mOutput;
    EXPECT_EQ(ErrorLines(played.mOutput), std::vector<std::string>()) << played.mOutput;
    EXPECT_FALSE(std::filesystem::exists(config));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "userdata/userdefaults.json"));
    float mean = -1.0f, worst = -1.0f;
    EXPECT_EQ(FramesReported(played.mOutput, mean, worst), 300) << played.mOutput;
    EXPECT_GT(mean, 0.0f);
    EXPECT_GE(worst, mean);

    float startX = 0.0f, startY = 0.0f, endX = 0.0f, endY = 0.0f;
    ASSERT_TRUE(CreaturePosition(played.mOutput, "starts", startX, startY)) << played.mOutput;
    ASSERT_TRUE(CreaturePosition(played.mOutput, "ended", endX, endY)) << played.mOutput;
    EXPECT_GT(endX - startX, 150.0f) << "the creature rolled right";

    int width = 0, height = 0, lastWidth = 0, lastHeight = 0;
    std::vector<uint8_t> start, last;
    ASSERT_TRUE(ZScreenshot::ReadPNG(folder.Path() + "first.png", width, height, start));
    ASSERT_TRUE(ZScreenshot::ReadPNG(folder.Path() + "last.png", lastWidth, lastHeight, last));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 360);
    ASSERT_EQ(lastWidth, width);
    ASSERT_EQ(lastHeight, height);
    // The creature, the crates it pushed, the star, the flag and the HUD all moved or changed: well
    // over 1 % of the picture.
    EXPECT_GT(DifferingPixels(start, last), long(width) * height / 100);
}

TEST(DemoSmoke, BadCommandLinesEndWithOneErrorLineTheOptionListAndStatusTwo)
{
    TempFolder folder;
    const std::string writable = "--writable '" + folder.Path() + "' ";
    const struct
    {
        std::string arguments;
        std::string error;
    } cases[] = {
        { writable + "--bogus", "unknown option '--bogus'" },
        { writable + "--content /no/such/folder", "bad value for --content: '/no/such/folder' (no such folder)" },
        { "--writable --frames 3", "option --writable needs a value" },
        { writable + "--select root/crate", "option --select needs --edit" },
        { writable + "--frames 0", "bad value for --frames: '0' (expected a whole number of at least 1)" },
    };
    for (const auto& c : cases)
    {
        const ProgramRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.mStatus, 2) << c.arguments;
        EXPECT_EQ(run.mOutput, "zorvane: " + c.error + "\n" + ZShellOptions::Usage()) << c.arguments;
    }
    // Nothing ran: the writable folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(DemoSmoke, WithoutADisplayTheEditorRunsHeadlessAndEndsAfterItsFrames)
{
    TempFolder folder;
    // SDL's dummy video driver shows no window.
    const ProgramRun run =
        RunProgram("--edit --size 320x180 --writable '" + folder.Path() + "'", "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(run.mStatus, 0) << run.mOutput;
    EXPECT_NE(run.mOutput.find("zorvane: no display ("), std::string::npos) << run.mOutput;
    float mean = -1.0f, worst = -1.0f;
    EXPECT_EQ(FramesReported(run.mOutput, mean, worst), 60) << run.mOutput;
    EXPECT_EQ(ErrorLines(run.mOutput), std::vector<std::string>()) << run.mOutput;
}
