// The tool's command lines as the README shows them, run as they stand, and --balance taken
// before or after the subcommand alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(KT_FIXTURES_DIR).parent_path().parent_path();

// Every tool line in the README's shell blocks whose subcommand finishes in moments, without
// the program's path and the trailing comment. The autoplay and sweep lines play hours of
// game and are left out.
std::vector<std::string> QuickReadmeLines() {
    std::ifstream readme(kSource / "README.md");
    std::vector<std::string> lines;
    std::string line;
    bool inShell = false;
    while (std::getline(readme, line)) {
        if (line.rfind("```", 0) == 0) {
            inShell = line == "```sh";
            continue;
        }
        const std::string program = "kitchen-tower-tool ";
        const auto at = line.find(program);
        if (!inShell || at == std::string::npos || line.find("&&") != std::string::npos) {
            continue;
        }
        std::string arguments = line.substr(at + program.size());
        arguments = arguments.substr(0, arguments.find(" #"));
        for (const char* quick : {"table ", "floors ", "check-config "}) {
            if (arguments.rfind(quick, 0) == 0) {
                lines.push_back(arguments);
            }
        }
    }
    return lines;
}

TEST(ReadmeCommandsTest, EveryQuickToolLineOfTheReadmeRunsAsShown) {
    TempFolder folder("kt-readme");
    // The files the lines name, in the folder they are run in.
    fs::copy_file(kSource / "content" / "balance.json", folder.Path() / "my-balance.json");
    fs::copy_file(kSource / "content" / "gbcfg.json", folder.Path() / "gbcfg.json");
    fs::copy_file(kSource / "content" / "adcfg.json", folder.Path() / "adcfg.json");
    const std::vector<std::string> lines = QuickReadmeLines();
    EXPECT_GE(lines.size(), 5u) << "the README's table, floors and check-config lines";
    for (const std::string& arguments : lines) {
        SCOPED_TRACE(arguments);
        const ToolRun run = ToolRun::Of(arguments, folder.Path());
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_FALSE(run.out.empty());
    }
}

TEST(ReadmeCommandsTest, TheBalancingFileIsTakenBeforeAndAfterTheSubcommand) {
    TempFolder folder("kt-readme");
    const fs::path broken = folder.Path() / "broken.json";
    std::ofstream(broken) << "{}";
    for (const std::string& arguments : {
             "--balance " + broken.string() + " table --levels 1-2",
             "table --levels 1-2 --balance " + broken.string(),
             "floors --balance " + broken.string(),
             "autoplay --hours 0.001 --balance " + broken.string(),
         }) {
        SCOPED_TRACE(arguments);
        const ToolRun run = ToolRun::Of(arguments);
        EXPECT_EQ(run.status, 2) << "the broken file is the one read: " << run.out;
    }
    // Where no balancing file is read, saying so beats ignoring it.
    const ToolRun config = ToolRun::Of("check-config --gbcfg a --adcfg b --balance " +
                                       (kSource / "content" / "balance.json").string());
    EXPECT_EQ(config.status, 1) << config.out;
    EXPECT_NE(config.out.find("reads no balancing file"), std::string::npos) << config.out;
}

}  // namespace
