// The README's headless screenshot commands, run as the README gives them: a headless run steps the
// game clock by a fixed 1/60 s a frame, so a command gives the same picture again and on a machine
// that takes longer for every frame (here the program shares one processor with a busy loop that
// has the upper hand), and
// each picture shows what the README says of it.
#include "ProgramRun.h"
#include "linux/ZScreenshot.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

using namespace ztest;

namespace
{
struct Picture
{
    ProgramRun mRun;
    std::vector<uint8_t> mPixels;
    int mWidth = 0;
    int mHeight = 0;
    float mMeanFrameMs = -1.0f;
};

// One README command (its options after `tools/run.sh`), with a scratch writable folder; with
// `prefix`, the command line starts with it (a processor binding).
Picture Take(const TempFolder& folder, const std::string& name, const std::string& options,
             const std::string& prefix = "")
{
    Picture picture;
    const std::string path = folder.Path() + name + ".png";
    const std::string writable = folder.Path() + name + "/";
    picture.mRun = RunProgram("--writable '" + writable + "' " + options + " --screenshot '" + path + "'", prefix);
    float worst = 0.0f;
    FramesReported(picture.mRun.mOutput, picture.mMeanFrameMs, worst);
    ZScreenshot::ReadPNG(path, picture.mWidth, picture.mHeight, picture.mPixels);
    return picture;
}

// The longest run of the HUD's green health bar in its rows at the top left, in pixels.
int HealthBarLength(const Picture& picture)
{
    int longest = 0;
    for (int y = picture.mHeight / 10; y < picture.mHeight / 6; ++y)
    {
        int run = 0;
        for (int x = 0; x < picture.mWidth / 6; ++x)
        {
            const uint8_t* p = &picture.mPixels[(size_t(y) * picture.mWidth + x) * 4];
            const bool green = p[1] > 150 && p[0] < 120 && p[2] < 120;
            run = green ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// A busy loop on the first processor this process may use, until it is destroyed; commands run
// with Prefix() share that processor with it at a lower priority, so that they get a third of it
// or less.
class BusyProcessor
{
public:
    BusyProcessor()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof(allowed), &allowed);
        while (mCpu < CPU_SETSIZE && !CPU_ISSET(mCpu, &allowed))
            ++mCpu;
        mThread = std::thread([this] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(mCpu, &one);
            pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
            while (mRunning.load(std::memory_order_relaxed))
            {
            }
        });
    }
    ~BusyProcessor()
    {
        mRunning = false;
        mThread.join();
    }
    std::string Prefix() const { return "taskset -c " + std::to_string(mCpu) + " nice -n 4"; }

private:
    int mCpu = 0;
    std::atomic<bool> mRunning{ true };
    std::thread mThread;
};

constexpr const char* kHurt = "--headless --frames 100 --press Right@30-100";
} // namespace

TEST(DemoScreenshots, TheSameCommandGivesTheSamePictureAgainAndWhenEveryFrameTakesLonger)
{
    TempFolder folder;
    const Picture first = Take(folder, "first", kHurt);
    const Picture again = Take(folder, "again", kHurt);
    Picture slow;
    {
        BusyProcessor busy;
        slow = Take(folder, "slow", kHurt, busy.Prefix());
    }
    ASSERT_EQ(first.mRun.mStatus, 0) << first.mRun.mOutput;
    ASSERT_EQ(slow.mRun.mStatus, 0) << slow.mRun.mOutput;
    ASSERT_EQ(first.mWidth, 1280);
    ASSERT_EQ(first.mHeight, 720);
    EXPECT_GT(slow.mMeanFrameMs, first.mMeanFrameMs * 1.3f) << "each frame of the shared processor took longer";
    EXPECT_EQ(DifferingPixels(first.mPixels, again.mPixels), 0);
    EXPECT_EQ(DifferingPixels(first.mPixels, slow.mPixels), 0);
    float x = 0.0f, y = 0.0f, slowX = 0.0f, slowY = 0.0f;
    ASSERT_TRUE(CreaturePosition(first.mRun.mOutput, "ended", x, y)) << first.mRun.mOutput;
    ASSERT_TRUE(CreaturePosition(slow.mRun.mOutput, "ended", slowX, slowY)) << slow.mRun.mOutput;
    EXPECT_EQ(slowX, x);
    EXPECT_EQ(slowY, y);
}

TEST(DemoScreenshots, EachPictureShowsWhatTheReadmeSays)
{
    TempFolder folder;
    const Picture start = Take(folder, "start", "--headless --frames 30");
    const Picture rolled = Take(folder, "rolled", "--headless --frames 60 --press Right@30-60");
    const Picture jumped = Take(folder, "jumped", "--headless --frames 58 --press Right@30-60 --press Up@48-50");
    const Picture hurt = Take(folder, "hurt", kHurt);
    for (const Picture* picture : { &start, &rolled, &jumped, &hurt })
    {
        ASSERT_EQ(picture->mRun.mStatus, 0) << picture->mRun.mOutput;
        EXPECT_EQ(ErrorLines(picture->mRun.mOutput), std::vector<std::string>()) << picture->mRun.mOutput;
    }
    const float full = static_cast<float>(HealthBarLength(start));
    ASSERT_GT(full, 50.0f) << "the start shows the whole health bar";

    // Rolled onto the spikes: the small star there taken, the bar shorter.
    EXPECT_NE(rolled.mRun.mOutput.find("[demo] Star collected: pickupSpikes"), std::string::npos);
    EXPECT_NE(rolled.mRun.mOutput.find("[demo] HUD: stars 1"), std::string::npos);
    EXPECT_LT(HealthBarLength(rolled), full);
    // In the air over the left edge of the big crate (x 1080 to 1224, its top at y 360).
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(CreaturePosition(jumped.mRun.mOutput, "ended", x, y)) << jumped.mRun.mOutput;
    EXPECT_GT(y, 330.0f);
    EXPECT_GT(x, 1030.0f);
    EXPECT_LT(x, 1160.0f);
    // Over the spikes and on into the crates: the bar at about seven eighths.
    const float share = static_cast<float>(HealthBarLength(hurt)) / full;
    EXPECT_GT(share, 0.8f);
    EXPECT_LT(share, 0.95f);
}
