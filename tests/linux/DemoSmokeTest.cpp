// Smoke run of the game as a player starts it: the `zorvane` program, headless, on the built demo
// content for a few hundred frames with keys held (roll right, jump, grab and roll on). The run
// must log no error of the engine's own kinds, end with its frame statistics, move the creature
// and change the picture well beyond the first frame's.
#include "linux/ZScreenshot.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
struct ProgramRun
{
    std::string mOutput;
    int mStatus = -1;
};

// Runs the program with the arguments (none holds a quote) and both output streams merged.
ProgramRun RunProgram(const std::string& arguments)
{
    const std::string command = "'" ZORVANE_PROGRAM "' --headless --content '" ZORVANE_CONTENT_BUILD_DIR "' " +
                                arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.mOutput.append(buffer, read);
    const int status = pclose(pipe);
    run.mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The lines holding one of the engine's error markers.
std::vector<std::string> ErrorLines(const std::string& output)
{
    std::vector<std::string> errors;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        for (const char* marker : { "[ERR] ", "LUA ERROR: ", "Deserializer: " })
            if (line.find(marker) != std::string::npos)
                errors.push_back(line);
    }
    return errors;
}

// The position a "[demo] creature <what> at X, Y" line gives; false without one.
bool CreaturePosition(const std::string& output, const std::string& what, float& x, float& y)
{
    const std::string prefix = "[demo] creature " + what + " at ";
    const size_t at = output.find(prefix);
    return at != std::string::npos && std::sscanf(output.c_str() + at + prefix.size(), "%f, %f", &x, &y) == 2;
}

// The frame statistics line: the frames drawn, and whether both times were read.
int FramesReported(const std::string& output, float& mean, float& worst)
{
    const size_t at = output.find("Frames drawn: ");
    int frames = -1;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "Frames drawn: %d, frame time (CPU): mean %f ms, worst %f ms", &frames,
                    &mean, &worst) != 3)
        return -1;
    return frames;
}

// Pixels whose colour differs by more than a little in any channel; -1 when the sizes differ.
long DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return -1;
    long count = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
    {
        for (size_t c = 0; c < 3; ++c)
        {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 16)
            {
                ++count;
                break;
            }
        }
    }
    return count;
}
} // namespace

TEST(DemoSmoke, HeldKeysPlayTheLevelWithoutErrorsMovingTheCreatureAndThePicture)
{
    ztest::TempFolder folder;
    const std::string writable = "--writable '" + folder.Path() + "' --size 640x360";

    const ProgramRun first = RunProgram(writable + " --frames 1 --screenshot '" + folder.Path() + "first.png'");
    ASSERT_EQ(first.mStatus, 0) << first.mOutput;
    EXPECT_EQ(ErrorLines(first.mOutput), std::vector<std::string>()) << first.mOutput;

    // Roll right over the spikes, jump, then roll on with the grab wave held into the crates.
    const ProgramRun played = RunProgram(writable +
                                  " --frames 300 --press Right@30-300 --press Up@150-152 --press Control@200-300"
                                  " --screenshot '" + folder.Path() + "last.png'");
    ASSERT_EQ(played.mStatus, 0) << played.mOutput;
    EXPECT_EQ(ErrorLines(played.mOutput), std::vector<std::string>()) << played.mOutput;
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
