#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs the real program; stderr is folded into the output.
ToolRun RunTool(const std::string& arguments) {
    ToolRun run;
    const std::string command = std::string(KT_TOOL_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, read);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(AutoplayToolTest, PlaysAShortRunAndWritesItsFiles) {
    TempFolder folder("kt-autoplay-tool");
    const std::filesystem::path out = folder.Path() / "run";
    const ToolRun run = RunTool("autoplay --hours 0.05 --seed 3 --no-videos --out " + out.string());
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
    const ToolRun plan =
        RunTool("autoplay --sessions '10m on, 2h' --out " + (folder.Path() / "run").string());
    EXPECT_EQ(plan.status, 1);
    EXPECT_NE(plan.out.find("sessions, part 2 (\"2h\"): expected a duration and \"on\" or \"off\""),
              std::string::npos)
        << plan.out;

    const std::filesystem::path broken = folder.Path() / "balance.json";
    std::ofstream(broken) << R"({"general": {}})";
    const ToolRun balance = RunTool("autoplay --hours 1 --balance " + broken.string());
    EXPECT_EQ(balance.status, 2) << balance.out;
    EXPECT_NE(balance.out.find("general.dataName"), std::string::npos) << balance.out;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "run"));
}

}  // namespace
