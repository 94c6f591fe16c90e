/*
 * Runs the autoplay command as a user would and checks its exit status, its messages and the files
 * it leaves. A good run writes its results into the --out folder, and refused input ends with a
 * message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "tool/ToolRun.h"

namespace {

TEST(AutoplayToolTest, PlaysAShortRunAndWritesItsFiles) {
    TempFolder folder("kt-autoplay-tool");
    const std::filesystem::path out = folder.Path() / "run";
    // 0.05 hours times 60 gives the 3.0 minutes expected in the heading.
    const ToolRun run =
        ToolRun::Of("autoplay --hours 0.05 --seed 3 --no-videos --out " + out.string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Autoplay: 3.0 min on; seed 3; videos off; balancing shipped"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("0 videos"), std::string::npos) << run.out;
    for (const char* file : {"series.csv", "milestones.csv", "chart.svg", "summary.txt"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(out / file)) << file;
    }
}

TEST(AutoplayToolTest, RefusesABadPlanOrBalancingFileWithAMessage) {
    TempFolder folder("kt-autoplay-tool");
    // The single quotes keep the plan one argument. Its second part, "2h", lacks "on" or "off";
    // such a fault ends with status 1, a bad balancing file with 2.
    const ToolRun plan =
        ToolRun::Of("autoplay --sessions '10m on, 2h' --out " + (folder.Path() / "run").string());
    EXPECT_EQ(plan.status, 1);
    EXPECT_NE(plan.out.find("sessions, part 2 (\"2h\"): expected a duration and \"on\" or \"off\""),
              std::string::npos)
        << plan.out;

    const std::filesystem::path broken = folder.Path() / "balance.json";
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // tool reads it.
    std::ofstream(broken) << R"({"general": {}})";
    const ToolRun balance = ToolRun::Of("autoplay --hours 1 --balance " + broken.string());
    EXPECT_EQ(balance.status, 2) << balance.out;
    EXPECT_NE(balance.out.find("general: the field \"dataName\" is missing"), std::string::npos)
        << balance.out;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "run"));
}

}  // namespace
