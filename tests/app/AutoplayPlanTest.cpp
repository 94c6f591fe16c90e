/*
 * Exercises the text form of a play plan: which texts parse, which are refused and with what
 * message, and how the totals add up. Two tests run a table of cases through Parse, comparing
 * whole stretch lists for good texts and message fragments for bad ones. The last test builds a
 * plan from a number of hours and adds up longer parsed ones. A stretch is a pair of playing or
 * away and its length in seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoplayPlan.h"

namespace {

using app::AutoplayPlan;
using Stretch = AutoplayPlan::Stretch;

TEST(AutoplayPlanTest, ReadsStretchesOfPlayAndAbsence) {
    struct Case {
        const char* text;
        // Repeats are expected fully unrolled, nested ones too: "2 x (1m on, 2 x (1s off))" gives
        // 2 * (1 + 2) = 6 stretches.
        std::vector<Stretch> stretches;
    };
    const Case cases[] = {
        {"10m on", {{true, 600.0}}},
        {"10m on, 2h off, 30s on", {{true, 600.0}, {false, 7200.0}, {true, 30.0}}},
        {"1.5h on", {{true, 5400.0}}},
        {"  2d on ,1h   off,5m on ", {{true, 172800.0}, {false, 3600.0}, {true, 300.0}}},
        {"1h off, 1m on", {{false, 3600.0}, {true, 60.0}}},
        {"2 x (10m on, 1h off)", {{true, 600.0}, {false, 3600.0}, {true, 600.0}, {false, 3600.0}}},
        {"5m on, 2x(1m on), 1h off", {{true, 300.0}, {true, 60.0}, {true, 60.0}, {false, 3600.0}}},
        {"2 x (1m on, 2 x (1s off))",
         {{true, 60.0}, {false, 1.0}, {false, 1.0}, {true, 60.0}, {false, 1.0}, {false, 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text put in beforehand shows that a successful Parse empties the error and does not
        // merely leave it alone.
        std::string error = "stale";
        const auto plan = AutoplayPlan::Parse(c.text, error);
        ASSERT_TRUE(plan) << error;
        EXPECT_EQ(plan->Stretches(), c.stretches);
        EXPECT_TRUE(error.empty());
    }
}

TEST(AutoplayPlanTest, RefusesBadPlansSayingWhichPartAndWhy) {
    struct Case {
        const char* text;
        // A fragment that must occur somewhere in the error, so a case can pin only the part it is
        // about. Parts are counted from 1, and an empty part between two commas counts too.
        const char* message;
    };
    // The last case nests two repeats that are each small enough to write but together make 10000
    // * 10000 = 100,000,000 stretches, far over the limit of 100000.
    const Case cases[] = {
        {"", "sessions, part 1 (\"\"): is empty"},
        {"10m on,, 5m off", "sessions, part 2 (\"\"): is empty"},
        {"10 on", "part 1 (\"10 on\"): \"10\" needs one unit after the number: s, m, h or d"},
        {"10m on, 5x off", "part 2 (\"5x off\"): \"5x\" needs one unit"},
        {"10mm on", "\"10mm\" needs one unit"},
        {"10m", "part 1 (\"10m\"): expected a duration and \"on\" or \"off\", like \"10m on\""},
        {"10m maybe", "\"maybe\" is neither \"on\" nor \"off\""},
        {"abc on", "\"abc\" does not start with a number"},
        {"0s on", "\"0s\" is not a duration above zero"},
        {"-5m on", "\"-5m\" is not a duration above zero"},
        {"1h off, 2h off", "sessions: no stretch of play"},
        {"3 x (1h off)", "sessions: no stretch of play"},
        {"0 x (10m on)", "part 1 (\"0 x (10m on)\"): \"0\" is not a count of repeats from 1"},
        {"two x (10m on)", "\"two\" is not a count of repeats"},
        {"2 (10m on)", "a repeat is written \"N x (stretches)\""},
        {"2 x (10m on", "a repeat is written"},
        {"2 x (10m on, 5m)", "inside the repeat: sessions, part 2 (\"5m\"): expected a duration"},
        {"2 x ()", "inside the repeat: sessions, part 1 (\"\"): is empty"},
        {"10000 x (10000 x (1s on))", "makes more than 100000 stretches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(AutoplayPlan::Parse(c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AutoplayPlanTest, ContinuousPlayAndTotals) {
    const auto plan = AutoplayPlan::Continuous(2.0);
    ASSERT_TRUE(plan);
    // The argument is in hours: 2.0 becomes one stretch of 2 * 3600 = 7200 seconds.
    EXPECT_EQ(plan->Stretches(), (std::vector<Stretch>{{true, 7200.0}}));
    EXPECT_FALSE(AutoplayPlan::Continuous(0.0));
    EXPECT_FALSE(AutoplayPlan::Continuous(-1.0));

    std::string error;
    const auto sessions = AutoplayPlan::Parse("10m on, 2h off, 30m on", error);
    ASSERT_TRUE(sessions);
    // Only the "on" stretches count here: 600 + 1800 = 2400. The total below adds the 7200 seconds
    // away.
    EXPECT_DOUBLE_EQ(sessions->PlaySeconds(), 2400.0);
    EXPECT_DOUBLE_EQ(sessions->TotalSeconds(), 9600.0);

    // Four plays a day of half an hour, the nights away, for twelve days.
    const auto days = AutoplayPlan::Parse(
        "12 x (30m on, 3.5h off, 30m on, 4.5h off, 30m on, 3.5h off, 30m on, 10.5h off)", error);
    ASSERT_TRUE(days) << error;
    // Eight stretches a day over twelve days make 96.
    EXPECT_EQ(days->Stretches().size(), 96u);
    EXPECT_DOUBLE_EQ(days->PlaySeconds(), 12 * 2 * 3600.0);
    // Each round must fill exactly one day: four half hours of play and 3.5 + 4.5 + 3.5 + 10.5 =
    // 22 hours away make 24.
    EXPECT_DOUBLE_EQ(days->TotalSeconds(), 12 * 86400.0);
}

}  // namespace
