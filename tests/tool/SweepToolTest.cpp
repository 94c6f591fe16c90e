/*
 * Runs the tool's sweep subcommand as a child process and judges it by its exit status, its
 * printed text and the files it leaves in the output folder. Each test writes a tiny sweep into
 * its own temporary folder, runs it, then reads the run database through Rows and, where reports
 * matter, their text through Read. A shell script takes the tool's place where runs have to crash
 * or hang. Together the tests cover failed runs, resuming, and handing the runs to another
 * scheduler.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"
#include "tool/SweepDatabase.h"
#include "tool/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using tool::SweepDatabase;

// A file that cannot be opened reads as empty text, so a missing report shows up as a failed
// search rather than an exception.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Short runs keep the suite fast: three minutes of play is a second or two of the machine.
std::string TinySweep(const std::string& seeds) {
    // Two prices, so a sweep has twice as many runs as seeds; 0.05 hours is 180 seconds.
    return R"({"parameters": [{"field": "kitchen.baseManagerPrice", "values": [400, 500]}],
               "seeds": )" +
           seeds + R"(, "hours": 0.05, "videos": false})";
}

// A stand-in for the tool that crashes on seed 1 and hangs on any other.
fs::path BrokenTool(const fs::path& folder) {
    const fs::path script = folder / "broken-tool";
    // The shell kills itself with the signal, so its parent sees a death by signal instead of an
    // ordinary exit. The space after "--seed 1" keeps seeds such as 10 from matching and relies on
    // another argument following the seed. Sleeping 30 seconds outlasts the one-second timeout the
    // tests pass.
    Write(script,
          "#!/bin/sh\n"
          "case \"$*\" in\n"
          "  *\"--seed 1 \"*) kill -SEGV $$ ;;\n"
          "  *) sleep 30 ;;\n"
          "esac\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

std::map<std::string, SweepDatabase::Row> Rows(const fs::path& out) {
    std::string error;
    // ASSERT needs a function returning void, so EXPECT is used; on failure the test carries on
    // with an empty map and its row counts fail too.
    auto database = SweepDatabase::Open(out / SweepDatabase::kFile, error);
    EXPECT_TRUE(database) << error;
    auto rows = database ? database->All(error) : std::nullopt;
    EXPECT_TRUE(rows) << error;
    return rows.value_or(std::map<std::string, SweepDatabase::Row>{});
}

int Count(const std::map<std::string, SweepDatabase::Row>& rows, const std::string& status) {
    int count = 0;
    for (const auto& [key, row] : rows) {
        count += row.status == status ? 1 : 0;
    }
    return count;
}

TEST(SweepToolTest, ACrashAndAHangAreRecordedWithTheirCommands) {
    TempFolder folder("kt-sweep");
    Write(folder / "sweep.json", TinySweep("[1, 2]"));
    const fs::path out = folder / "out";
    const ToolRun run =
        ToolRun::Of("sweep " + (folder / "sweep.json").string() + " --out " + out.string() +
                    " --timeout 1 --tool " + BrokenTool(folder).string());
    EXPECT_EQ(run.status, 3) << run.out;
    const auto rows = Rows(out);
    // Two prices times two seeds: seed 1 crashes twice and seed 2 hangs twice, and failed runs
    // still get a row.
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& [key, row] : rows) {
        EXPECT_FALSE(row.result);
        EXPECT_NE(row.command.find("broken-tool autoplay --balance variants/"), std::string::npos);
        if (row.seed == 1) {
            EXPECT_EQ(row.status, SweepDatabase::kCrashed);
            EXPECT_EQ(row.detail.rfind("killed by signal 11", 0), 0u) << row.detail;
        } else {
            EXPECT_EQ(row.status, SweepDatabase::kTimedOut);
            EXPECT_EQ(row.detail, "stopped after 1 s");
        }
    }
    EXPECT_NE(run.out.find("2 crashed, 2 timed out"), std::string::npos) << run.out;
    EXPECT_NE(Read(out / "runs.csv").find(",crashed,killed by signal 11"), std::string::npos);
}

TEST(SweepToolTest, AStartedAgainSweepSkipsTheRunsDone) {
    TempFolder folder("kt-sweep");
    const fs::path out = folder / "out";
    Write(folder / "sweep.json", TinySweep("[1]"));
    const ToolRun first = ToolRun::Of("sweep " + (folder / "sweep.json").string() + " --out " +
                                      out.string() + " --jobs 2");
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_EQ(Count(Rows(out), SweepDatabase::kDone), 2);

    // One more seed, and a tool that can only crash: the two done runs must not be asked again.
    Write(folder / "sweep.json", TinySweep("[1, 3]"));
    // Seed 1 would crash if run again, so its rows would no longer be done, and seed 3 hangs,
    // which gives the two timeouts. A different tool path does not make the finished runs count as
    // new.
    const ToolRun again =
        ToolRun::Of("sweep " + (folder / "sweep.json").string() + " --out " + out.string() +
                    " --timeout 1 --tool " + BrokenTool(folder).string());
    EXPECT_EQ(again.status, 3) << again.out;
    EXPECT_NE(again.out.find("2 of 4 runs done already, skipped"), std::string::npos) << again.out;
    const auto rows = Rows(out);
    EXPECT_EQ(Count(rows, SweepDatabase::kDone), 2);
    EXPECT_EQ(Count(rows, SweepDatabase::kTimedOut), 2);
    for (const auto& [key, row] : rows) {
        EXPECT_EQ(row.status == SweepDatabase::kDone, row.seed == 1) << key;
        if (row.result) {
            EXPECT_DOUBLE_EQ(row.result->played, 180.0);
            EXPECT_TRUE(row.result->Find("first floor")) << key;
        }
    }
}

TEST(SweepToolTest, GnuParallelAndCollectGiveTheSameReportAsJobs) {
    ASSERT_EQ(std::system("command -v parallel > /dev/null"), 0)
        << "GNU parallel is missing: scripts/setup installs it";
    TempFolder folder("kt-sweep");
    Write(folder / "sweep.json", TinySweep("[1, 2]"));
    const std::string sweep = "sweep " + (folder / "sweep.json").string() + " --out ";

    const ToolRun local = ToolRun::Of(sweep + (folder / "local").string() + " --jobs 4");
    ASSERT_EQ(local.status, 0) << local.out;

    const fs::path scheduled = folder / "scheduled";
    const ToolRun emitted = ToolRun::Of(sweep + scheduled.string() + " --emit-jobs");
    ASSERT_EQ(emitted.status, 0) << emitted.out;
    EXPECT_NE(emitted.out.find("wrote 4 run(s)"), std::string::npos) << emitted.out;
    // Emitting jobs writes the commands without running them, so there is no report yet.
    EXPECT_FALSE(fs::exists(scheduled / "runs.csv"));
    // With -n, bash checks the syntax without running anything.
    EXPECT_EQ(std::system(("bash -n " + (scheduled / "sweep.sbatch").string()).c_str()), 0);
    EXPECT_NE(Read(scheduled / "sweep.sbatch").find("#SBATCH --array=1-4\n"), std::string::npos);
    // The jobs use paths relative to the output folder, hence the cd. Parallel reads one command
    // per line from jobs.txt and exits non-zero when a job fails.
    const std::string parallel = "cd " + scheduled.string() +
                                 " && parallel --will-cite -j 4 --timeout 300 < jobs.txt "
                                 "> parallel.out 2>&1";
    ASSERT_EQ(std::system(parallel.c_str()), 0) << Read(scheduled / "parallel.out");
    const ToolRun collected = ToolRun::Of("sweep --collect " + scheduled.string());
    ASSERT_EQ(collected.status, 0) << collected.out;

    const std::string runs = Read(folder / "local" / "runs.csv");
    EXPECT_NE(runs.find(",done,"), std::string::npos);
    EXPECT_NE(runs.find("first floor (min)"), std::string::npos);
    // Compared byte for byte: with four jobs at once runs may finish in any order, and the reports
    // must not show it.
    EXPECT_EQ(Read(scheduled / "runs.csv"), runs);
    EXPECT_EQ(Read(scheduled / "summary.txt"), Read(folder / "local" / "summary.txt"));
    const char* chart = "chart-kitchen.baseManagerPrice.svg";
    EXPECT_NE(Read(folder / "local" / chart).find("<circle"), std::string::npos);
    EXPECT_EQ(Read(scheduled / chart), Read(folder / "local" / chart));
    EXPECT_EQ(Count(Rows(scheduled), SweepDatabase::kDone), 4);
}

}  // namespace
