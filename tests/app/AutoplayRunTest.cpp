/*
 * Plays whole automatic runs on the shipped balancing file and checks the pacing, the bot's
 * actions and the written files. A run is costly, so each fixture plays once before its first test
 * and keeps the result in static members that the tests only read. The longer fixture derives from
 * the shorter one, reusing its lookups, its storage and its teardown with a plan of its own. A
 * last test, outside the fixtures, feeds in a broken balancing file and expects the run not to
 * start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "app/AutoplayRecorder.h"
#include "app/AutoplayRun.h"

namespace {

namespace fs = std::filesystem;
using app::AutoplayRecorder;
using app::AutoplayRun;

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// content check in the caller.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One short run with the shipped balancing file, shared by the tests: twenty minutes of play
// with an hour away after the first eight.
class AutoplayRunTest : public ::testing::Test {
protected:
    // Called by the test framework once per suite, not once per test. The tests share this one
    // result and must not change it.
    static void SetUpTestSuite() {
        folder = std::make_unique<TempFolder>("kt-autoplay-test");
        AutoplayRun::Options options;
        std::string error;
        // The plan is dereferenced at once, so the text has to be one that Parse accepts.
        options.plan = *app::AutoplayPlan::Parse("8m on, 1h off, 12m on", error);
        // The seed is fixed so that the run can be repeated; the summary is expected to name it.
        options.seed = 1;
        options.outDir = folder->Path() / "out";
        result = std::make_unique<AutoplayRun::Result>(AutoplayRun::Play(options));
    }
    // The members are static and outlive the suite, so they are released here. The derived fixture
    // fills the same two members again for its own run.
    static void TearDownTestSuite() {
        result.reset();
        folder.reset();
    }

    // Returns a pointer into the shared result, or null when the run never reached that milestone.
    // Tests assert that it is not null before reading its times.
    static const AutoplayRecorder::Milestone* Milestone(const std::string& name) {
        const auto& all = result->milestones;
        const auto found =
            std::find_if(all.begin(), all.end(), [&name](const auto& m) { return m.name == name; });
        return found == all.end() ? nullptr : &*found;
    }
    // Finds a check by the start of its name, so callers can leave out the figures that follow, as
    // in "first manager within 5.0 min". The first match wins, and null means the run has no such
    // check.
    static const AutoplayRecorder::Check* Check(const std::string& start) {
        const auto& all = result->pacing;
        const auto found = std::find_if(all.begin(), all.end(), [&start](const auto& c) {
            return c.name.rfind(start, 0) == 0;
        });
        return found == all.end() ? nullptr : &*found;
    }

    // One copy for the whole suite, since the framework makes a new fixture object for each test.
    static std::unique_ptr<TempFolder> folder;
    static std::unique_ptr<AutoplayRun::Result> result;
};

std::unique_ptr<TempFolder> AutoplayRunTest::folder;
std::unique_ptr<AutoplayRun::Result> AutoplayRunTest::result;

TEST_F(AutoplayRunTest, TheShippedBalancingHoldsItsEarlyPacing) {
    ASSERT_TRUE(result->started) << result->error;
    const auto* manager = Milestone(AutoplayRecorder::kFirstManager);
    const auto* managed = Milestone(AutoplayRecorder::kFirstFloorManaged);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(managed, nullptr);
    // The limits apply to seconds of play, not to elapsed time, so an hour away does not count
    // against them.
    EXPECT_LE(manager->played, 5 * 60.0);
    EXPECT_LE(managed->played, 20 * 60.0);
    for (const char* check : {"first manager within", "every stage of the first floor managed"}) {
        // A check that was renamed or dropped fails here by name instead of being dereferenced as
        // null on the next line.
        ASSERT_NE(Check(check), nullptr) << check;
        EXPECT_TRUE(Check(check)->held) << check << ": " << Check(check)->detail;
    }
    EXPECT_LE(result->longestUnaffordable, AutoplayRecorder::kStretchLimit);
}

TEST_F(AutoplayRunTest, TheBotPlaysAndTheAbsenceComesBackWithOfflineEarnings) {
    EXPECT_DOUBLE_EQ(result->played, 20 * 60.0);
    // 8 + 12 minutes of play are 1200 seconds, and the hour away brings the elapsed time to 4800.
    EXPECT_DOUBLE_EQ(result->elapsed, 20 * 60.0 + 3600.0);
    EXPECT_GT(result->bot.taps, 0);
    EXPECT_GT(result->bot.purchases, 10);
    EXPECT_GE(result->bot.offlineCollected, 1);
    // The row after the return counts the offline earnings as money that came in.
    const auto& rows = result->rows;
    // This has to stop the test on a mismatch, because rows 8 and 9 are read by index below.
    ASSERT_EQ(rows.size(), 21u) << "a row at the start and one per minute of play";
    // Row 0 is the start, so row 8 is the last one before the absence and row 9 the first after
    // it: 540 seconds played, 4140 elapsed.
    EXPECT_DOUBLE_EQ(rows[9].elapsed, rows[9].played + 3600.0);
    EXPECT_GT(rows[9].earnedIncome, rows[8].earnedIncome);
    EXPECT_GT(rows.back().floors, 0);
    EXPECT_GT(rows.back().idleIncome, 0.0);
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(result->violations.empty()) << result->violations.front();
}

TEST_F(AutoplayRunTest, TheRunWritesItsSeriesMilestonesChartAndSummary) {
    ASSERT_TRUE(result->error.empty()) << result->error;
    const fs::path out = folder->Path() / "out";
    std::istringstream series(Read(out / AutoplayRun::kSeriesFile));
    std::string line;
    std::getline(series, line);
    // The header is pinned whole: adding, renaming or moving a column has to be matched here.
    // Reading it first also leaves only data rows for the count below.
    EXPECT_EQ(line,
              "played_min,elapsed_min,cash,idle_per_s,earned_per_s,floors,elevator_level,"
              "restaurant_level,kitchen_levels,managers,diamonds,boost_s,restaurant");
    int rows = 0;
    std::string last;
    while (std::getline(series, line)) {
        ++rows;
        last = line;
    }
    EXPECT_EQ(rows, 21);
    // The last row is in minutes: 20 played, and 20 + 60 = 80 elapsed.
    EXPECT_EQ(last.rfind("20.00,80.00,", 0), 0u) << last;

    const std::string milestones = Read(out / AutoplayRun::kMilestonesFile);
    // Matching from position 0 pins both the header and "first floor" as the first milestone
    // listed.
    EXPECT_EQ(milestones.rfind("milestone,played_min,elapsed_min\nfirst floor,", 0), 0u);
    EXPECT_NE(milestones.find(std::string(AutoplayRecorder::kFirstManager) + ","),
              std::string::npos);
    const std::string chart = Read(out / AutoplayRun::kChartFile);
    EXPECT_EQ(chart.rfind("<svg", 0), 0u);
    EXPECT_EQ(std::count(chart.begin(), chart.end(), '\n') > 10, true);
    EXPECT_NE(chart.find("<polyline"), std::string::npos);
    EXPECT_NE(chart.find("</svg>"), std::string::npos);
    const std::string summary = Read(out / AutoplayRun::kSummaryFile);
    EXPECT_NE(summary.find("8.0 min on, 60.0 min off, 12.0 min on; seed 1"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("[ok] first manager within 5.0 min"), std::string::npos) << summary;
}

// Four days of a player who plays four times a day for half an hour with the nights away, on
// the shipped balancing file: the pacing of the whole first restaurant and of the second.
class AutoplayDaysTest : public AutoplayRunTest {
protected:
    // Hides the base function of the same name, so this suite plays only its own plan, while the
    // teardown is inherited. Each round adds up to 24 hours, so four rounds are the four days. No
    // output folder is set; the test below reads the result in memory.
    static void SetUpTestSuite() {
        folder = std::make_unique<TempFolder>("kt-autoplay-days");
        AutoplayRun::Options options;
        std::string error;
        options.plan = *app::AutoplayPlan::Parse(
            "4 x (30m on, 3.5h off, 30m on, 4.5h off, 30m on, 3.5h off, 30m on, 10.5h off)", error);
        options.seed = 1;
        result = std::make_unique<AutoplayRun::Result>(AutoplayRun::Play(options));
    }
};

// One test, as ctest runs each test in a process of its own and the run takes a while.
TEST_F(AutoplayDaysTest, TheShippedBalancingHoldsEveryPacingCheckIntoTheSecondRestaurant) {
    ASSERT_TRUE(result->started) << result->error;
    EXPECT_TRUE(result->error.empty()) << result->error;
    // These names must be present as well as held. The loop over all the pacing checks further
    // down could not notice one that is absent.
    for (const char* check :
         {"first manager within", "every stage of the first floor managed",
          "first barrier cleared within", "no stretch over 15.0 min",
          "a barrier from barrier 3 on waited out", "restaurant 2 opens within 4 days",
          "restaurant 2 reaches its first barrier sooner", "the last floor reached"}) {
        ASSERT_NE(Check(check), nullptr) << check;
        EXPECT_TRUE(Check(check)->held) << check << ": " << Check(check)->detail;
    }
    // Every check the run could judge held, the second restaurant's as well.
    for (const AutoplayRecorder::Check& check : result->pacing) {
        EXPECT_TRUE(check.held) << check.name << ": " << check.detail;
    }

    // The thirtieth floor opens the second restaurant, and the bot goes there; at each later
    // session it visits both and plays on in the second.
    const auto* opened =
        Milestone(AutoplayRecorder::RestaurantMilestone(1, AutoplayRecorder::kOpened));
    const auto* last = Milestone(AutoplayRecorder::kLastFloor);
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(last, nullptr);
    // Exact equality is intended: both milestones have to carry the same moment, not merely close
    // ones.
    EXPECT_EQ(opened->elapsed, last->elapsed);
    EXPECT_NE(Milestone(AutoplayRecorder::RestaurantMilestone(1, "barrier 1 cleared")), nullptr);
    EXPECT_GE(result->bot.switches, 3);
    // Restaurants are counted from 0, so 1 is the second one, here as in RestaurantMilestone
    // above.
    EXPECT_EQ(result->rows.back().restaurant, 1);
    EXPECT_TRUE(result->violations.empty()) << result->violations.front();
}

TEST(AutoplayRunStartTest, ABrokenBalancingFileStopsTheRunWithItsMessage) {
    TempFolder folder("kt-autoplay-broken");
    const fs::path file = folder.Path() / "balance.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Play reads the file.
    std::ofstream(file) << R"({"general": {}})";
    AutoplayRun::Options options;
    options.plan = *app::AutoplayPlan::Continuous(1.0);
    options.balanceFile = file;
    const AutoplayRun::Result result = AutoplayRun::Play(options);
    EXPECT_FALSE(result.started);
    // The "general" section is there but empty, so the message has to name the section and the
    // field it lacks.
    EXPECT_NE(result.error.find("general: the field \"dataName\" is missing"), std::string::npos)
        << result.error;
}

}  // namespace
