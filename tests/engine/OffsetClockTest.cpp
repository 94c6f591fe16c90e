/*
 * Runs an offset clock over a fake base clock, so time moves only when the test moves it and sums
 * can be compared exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/FakeClock.h"
#include "engine/Log.h"
#include "engine/OffsetClock.h"
#include "engine/RunContext.h"

namespace {

using namespace std::chrono;

TEST(OffsetClockTest, RunsWithItsBasePlusEveryMoveEitherWay) {
    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    const engine::WallTime start = system_clock::now();
    engine::FakeClock base{start};
    engine::OffsetClock clock{base};
    EXPECT_EQ(clock.Now(), start);

    EXPECT_TRUE(clock.Advance(hours(1)));
    base.Advance(seconds(30));
    EXPECT_EQ(clock.Now(), start + hours(1) + seconds(30)) << "the base keeps running";

    // Minus two hours and 250 ms: with the hour added before, the clock is now one hour and 250 ms
    // behind, plus the base's 30 s.
    EXPECT_TRUE(clock.Advance(duration<double>(-7200.25)));
    EXPECT_EQ(clock.Now(), start - hours(1) + seconds(30) - milliseconds(250));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(clock.Advance(duration<double>(0.001)));
    }
    // A thousand steps of 1 ms make one second, so -250 ms becomes +750 ms.
    EXPECT_EQ(clock.Now(), start - hours(1) + seconds(30) + milliseconds(750))
        << "small moves add up without drift";

    const engine::WallTime before = clock.Now();
    EXPECT_FALSE(clock.Advance(duration<double>(std::nan(""))));
    EXPECT_FALSE(clock.Advance(hours(24 * 365 * 101)));
    EXPECT_EQ(clock.Now(), before) << "a refused move leaves the clock alone";
    // One line for each of the two refused moves.
    EXPECT_EQ(quiet.Recent().size(), 2u);
}

}  // namespace
