#include "linux/ZFrameStats.h"

#include <gtest/gtest.h>

TEST(FrameStats, ReportsFramesMeanAndWorstInMilliseconds)
{
    ZFrameStats stats;
    EXPECT_EQ(stats.Summary(), "Frames drawn: 0, frame time (CPU): mean 0.00 ms, worst 0.00 ms");

    for (double seconds : { 0.004, 0.002, 0.0187, 0.0033 })
        stats.Add(seconds);
    EXPECT_EQ(stats.GetFrames(), 4);
    EXPECT_DOUBLE_EQ(stats.GetMeanSeconds(), 0.028 / 4);
    EXPECT_DOUBLE_EQ(stats.GetWorstSeconds(), 0.0187);
    EXPECT_EQ(stats.Summary(), "Frames drawn: 4, frame time (CPU): mean 7.00 ms, worst 18.70 ms");

    // A clock that steps back counts as a frame of no time, not as a negative one.
    stats.Add(-1.0);
    EXPECT_EQ(stats.GetFrames(), 5);
    EXPECT_DOUBLE_EQ(stats.GetMeanSeconds(), 0.028 / 5);
}
