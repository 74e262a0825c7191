/*
 * Checks the timing classes against hand-fed time, so the results do not depend on how fast the
 * machine runs. The frame clock reads nanoseconds from a function that the fixture swaps in, and a
 * test moves that fake time before it asks for a tick. The other classes work in float seconds: a
 * test advances a ZClock, and the stopwatch or countdown built on it sees the change. The frame
 * clock and the global ZClock are shared by the whole process, so the fixture restores the first
 * and the test of the second compares differences.
 */
#include "core/ZClock.h"
#include "core/ZCountdown.h"
#include "core/ZFrameClock.h"
#include "core/ZStopwatch.h"

#include <gtest/gtest.h>

namespace
{
// A global, because the time source is handed over as a plain function address, which cannot carry
// state of its own.
int64_t gFakeNow = 0;
int64_t FakeNow()
{
    return gFakeNow;
}

// Points the global frame clock at a fake time source for one test and restores it afterwards.
class FrameClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the source is installed: the first case below expects 1 us after 1'999 ns
        // with no earlier tick, so the clock has to take its base from this value.
        gFakeNow = 1'000'000'000;
        ZFrameClock::Get().SetTimeSource(&FakeNow);
        ZFrameClock::Get().SetNextDeltaZero(false);
    }
    void TearDown() override
    {
        ZFrameClock::Get().SetTimeSource(nullptr);
        ZFrameClock::Get().SetNextDeltaZero(false);
    }
    static float TickAfter(int64_t nanoseconds)
    {
        gFakeNow += nanoseconds;
        return ZFrameClock::Get().Tick();
    }
};
} // namespace

TEST_F(FrameClockTest, StepIsWholeMicrosecondsNeverNegative)
{
    struct Case
    {
        int64_t nanoseconds;
        float seconds;
    };
    const Case cases[] = {
        {1'999, 0.000001f},      // the remainder below a microsecond is dropped
        {999, 0.0f},             // less than one microsecond
        {16'666'999, 0.016666f}, // a 60 Hz frame
        {5'000'000'000, 5.0f},   // a stall is reported whole, no upper bound
        {-3'000, 0.0f},          // a clock that goes back gives 0
        {-999, 0.0f},            // truncation toward zero: -0.999 us is 0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nanoseconds);
        EXPECT_FLOAT_EQ(TickAfter(c.nanoseconds), c.seconds);
        EXPECT_FLOAT_EQ(ZFrameClock::Get().GetDelta(), c.seconds);
    }
}

TEST_F(FrameClockTest, ZeroStepRebasesOnTheZeroTick)
{
    TickAfter(0);
    ZFrameClock::Get().SetNextDeltaZero(true);
    // The base moves to this tick although it reports 0. The next 10 ms then give 0.01 s and 100
    // FPS, where the earlier base would give 12 ms.
    EXPECT_EQ(TickAfter(2'000'000), 0.0f);
    EXPECT_FLOAT_EQ(ZFrameClock::Get().GetFPS(), 999.999f);
    // Measured from the zero tick, not from the tick before it.
    EXPECT_FLOAT_EQ(TickAfter(10'000'000), 0.01f);
    EXPECT_FLOAT_EQ(ZFrameClock::Get().GetFPS(), 100.0f);
    // The request is consumed by one tick.
    EXPECT_FLOAT_EQ(TickAfter(4'000'000), 0.004f);
}

TEST(Clock, AdvanceAccumulatesAndReset)
{
    ZClock clock;
    EXPECT_EQ(clock.GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(clock.Advance(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(clock.Advance(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(clock.GetDelta(), 0.25f);
    clock.Reset();
    EXPECT_EQ(clock.GetTime(), 0.0f);
    EXPECT_EQ(clock.GetDelta(), 0.0f);
    EXPECT_EQ(&ZClock::GetGlobal(), &ZClock::GetGlobal());
}

TEST(Clock, StopwatchFollowsItsClockIncludingReset)
{
    ZClock clock;
    ZStopwatch watch(&clock);
    clock.Advance(2.0f);
    EXPECT_FLOAT_EQ(watch.GetElapsed(), 2.0f);
    watch.Restart();
    clock.Advance(1.5f);
    EXPECT_FLOAT_EQ(watch.GetElapsed(), 1.5f);
    // The clock stands at 3.5 and the start moves from 2.0 to 2.5, which leaves 1.0. Resetting the
    // clock does not touch the start, so the result is 0 - 2.5, with no clamp at zero.
    watch.ShiftStart(0.5f);
    EXPECT_FLOAT_EQ(watch.GetElapsed(), 1.0f);
    clock.Reset();
    EXPECT_FLOAT_EQ(watch.GetElapsed(), -2.5f);
}

TEST(Clock, StopwatchWithoutClockReadsTheGlobalClock)
{
    ZStopwatch watch;
    watch.Restart();
    // Other tests may have advanced the global clock already, so its reading is taken as the base
    // instead of assuming 0.
    const float before = ZClock::GetGlobal().GetTime();
    ZClock::GetGlobal().Advance(0.125f);
    EXPECT_FLOAT_EQ(watch.GetElapsed(), ZClock::GetGlobal().GetTime() - before);
    EXPECT_GT(watch.GetElapsed(), 0.0f);
}

TEST(Clock, CountdownReportsExpiryOnce)
{
    ZClock clock;
    ZCountdown countdown(&clock);
    clock.Advance(10.0f);
    EXPECT_FALSE(countdown.CheckExpired()) << "an inactive countdown never expires";

    countdown.Start(1.0f);
    EXPECT_TRUE(countdown.IsActive());
    clock.Advance(0.5f);
    EXPECT_FALSE(countdown.CheckExpired());
    // Started at 10.0 for 1.0, the countdown ends at exactly 11.0, and reaching the end counts as
    // expired. Halves are exact in float, so no rounding blurs this edge.
    clock.Advance(0.5f);
    EXPECT_TRUE(countdown.CheckExpired());
    EXPECT_FALSE(countdown.IsActive());
    EXPECT_FALSE(countdown.CheckExpired());
}

TEST(Clock, CountdownStartWithoutPositiveDurationChangesNothing)
{
    ZClock clock;
    ZCountdown countdown(&clock);
    for (float duration : {0.0f, -1.0f})
    {
        countdown.Start(duration);
        EXPECT_FALSE(countdown.IsActive());
    }
    countdown.Start(2.0f);
    clock.Advance(1.0f);
    // Neither call may restart or stop the countdown that began at 0, so it still ends at 2.0, one
    // second from here.
    countdown.Start(0.0f);
    countdown.Start(-3.0f);
    EXPECT_TRUE(countdown.IsActive());
    EXPECT_FLOAT_EQ(countdown.GetDuration(), 2.0f);
    clock.Advance(1.0f);
    EXPECT_TRUE(countdown.CheckExpired()) << "the running countdown kept its start and duration";
    countdown.Start(1.0f);
    countdown.Stop();
    clock.Advance(5.0f);
    EXPECT_FALSE(countdown.CheckExpired());
}
