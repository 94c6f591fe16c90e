/*
 * Checks how the content and data folders are chosen from environment variables and the program's
 * path, and how relative names are resolved inside them. The environment is passed as a function,
 * so a test supplies a map and leaves the real variables alone. The folder tests also keep a log
 * in a run context, where Paths reports its failures without being handed the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "TempFolder.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/RunContext.h"

namespace {

using engine::Log;
using engine::Paths;
using testing::HasSubstr;
namespace fs = std::filesystem;

// The lambda holds its own copy of the map, so the function may outlive the argument. An absent
// name gives nullopt and an empty variable gives "", two cases the folder table tells apart.
Paths::Environment FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables](const char* name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

TEST(PathsTest, FoldersFollowTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> variables;
        fs::path content;
        fs::path data;
    };
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/cook"}},
         KT_DEFAULT_CONTENT_DIR,
         "/xdg/kitchen-tower"},
        {{{"HOME", "/home/cook"}}, KT_DEFAULT_CONTENT_DIR, "/home/cook/.local/share/kitchen-tower"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/cook"}},
         KT_DEFAULT_CONTENT_DIR,
         "/home/cook/.local/share/kitchen-tower"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {{{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/cook"}},
         KT_DEFAULT_CONTENT_DIR,
         "/home/cook/.local/share/kitchen-tower"},
        {{}, KT_DEFAULT_CONTENT_DIR, ""},
        {{{"KT_CONTENT_DIR", "/opt/kt/content"}, {"HOME", "/h"}},
         "/opt/kt/content",
         "/h/.local/share/kitchen-tower"},
    };
    for (const Case& c : cases) {
        // With an empty program path the content folder comes from KT_CONTENT_DIR or else from the
        // built-in default.
        Paths paths = Paths::FromEnvironment(FakeEnvironment(c.variables), {});
        EXPECT_EQ(paths.ContentDir(), c.content);
        EXPECT_EQ(paths.DataDir(), c.data);
    }
}

TEST(PathsTest, AnInstalledProgramFindsTheContentBesideItself) {
    TempFolder prefix("kt-paths-prefix");
    const fs::path program = prefix.Path() / "bin" / "kitchen-tower";
    // Drops the program's name and its "bin" folder, then adds "share/kitchen-tower". The result
    // is only a path; nothing exists there yet.
    const fs::path installed = Paths::InstalledContent(program);
    EXPECT_EQ(installed, prefix.Path() / "share" / "kitchen-tower");
    const auto home = FakeEnvironment({{"HOME", "/h"}});
    EXPECT_EQ(Paths::FromEnvironment(home, program).ContentDir(), KT_DEFAULT_CONTENT_DIR)
        << "nothing installed there yet";
    // The same call gives another answer once the folder exists, so its presence is tested when
    // the paths are made.
    fs::create_directories(installed);
    EXPECT_EQ(Paths::FromEnvironment(home, program).ContentDir(), installed);
    EXPECT_EQ(Paths::FromEnvironment(FakeEnvironment({{"KT_CONTENT_DIR", "/mine"}}), program)
                  .ContentDir(),
              "/mine")
        << "the variable still wins";
}

TEST(PathsTest, InsideKeepsNamesWithinTheFolder) {
    const fs::path folder = "/data";
    struct Case {
        std::string relative;
        std::optional<fs::path> resolved;
    };
    // Names are judged step by step, not by searching for two dots: "a..b" passes, while
    // "downloads/.." is refused though it ends at the folder itself. Accepted names are joined
    // without tidying, so "./gbcfg.json" keeps its dot. The explicit length 10 keeps the NUL
    // inside the last name; without it the string would end at "name".
    const Case cases[] = {
        {"prefs.sqlite", "/data/prefs.sqlite"},
        {"downloads/adcfg.json", "/data/downloads/adcfg.json"},
        {"./gbcfg.json", "/data/./gbcfg.json"},
        {"a..b", "/data/a..b"},
        {"", std::nullopt},
        {"..", std::nullopt},
        {"../outside", std::nullopt},
        {"downloads/../../outside", std::nullopt},
        {"downloads/..", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"//etc/passwd", std::nullopt},
        {std::string("name\0.json", 10), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Paths::Inside(folder, c.relative), c.resolved) << c.relative;
    }
}

class PathsFolderTest : public testing::Test {
protected:
    TempFolder folder_{"kt-paths"};
    Log log_{Log::Echo::Quiet};
    // Refers to log_, so it is declared after it and destroyed before it.
    engine::RunContext run_{log_};
};

TEST_F(PathsFolderTest, TheDataFolderIsMadeWhenAFileIsFirstAskedFor) {
    // Neither "share" nor "kitchen-tower" exists, so parent folders have to be made too. Building
    // the Paths object makes nothing by itself.
    Paths paths("/content", folder_ / "share" / "kitchen-tower");
    ASSERT_FALSE(fs::exists(paths.DataDir()));
    EXPECT_EQ(paths.DataFile("prefs.sqlite"), paths.DataDir() / "prefs.sqlite");
    EXPECT_TRUE(fs::is_directory(paths.DataDir()));
    // A folder that is already there counts as success.
    EXPECT_TRUE(paths.EnsureDataDir());
    EXPECT_TRUE(log_.Recent().empty());
}

TEST_F(PathsFolderTest, AnUnusableDataFolderIsReported) {
    fs::path blocker = folder_ / "blocker";
    std::ofstream(blocker) << "a plain file";
    // Three ways to fail: the parent is a plain file, the folder's own path is a plain file, and
    // no folder is known at all.
    const fs::path unusable[] = {blocker / "kitchen-tower", blocker, ""};
    for (const fs::path& dir : unusable) {
        // Cleared so that the count below covers this folder alone.
        log_.ClearRecent();
        Paths paths("/content", dir);
        EXPECT_EQ(paths.DataFile("prefs.sqlite"), std::nullopt) << dir;
        ASSERT_EQ(log_.Recent().size(), 1u) << dir;
        EXPECT_EQ(log_.Recent()[0].level, Log::Level::Error);
        // An empty path has no text to look for, so that case expects a fixed phrase.
        EXPECT_THAT(log_.Recent()[0].text,
                    HasSubstr(dir.empty() ? "no data folder" : dir.string()));
    }
}

TEST_F(PathsFolderTest, AnEscapingDataFileIsRefusedBeforeAnythingIsMade) {
    Paths paths("/content", folder_ / "kitchen-tower");
    EXPECT_EQ(paths.DataFile("../stolen"), std::nullopt);
    // The name is checked before the folder is made, so a refused name leaves the disk untouched.
    EXPECT_FALSE(fs::exists(folder_ / "kitchen-tower"));
    ASSERT_EQ(log_.Recent().size(), 1u);
    EXPECT_THAT(log_.Recent()[0].text, HasSubstr("../stolen"));
}

TEST_F(PathsFolderTest, ContentFilesResolveInTheContentFolderOnly) {
    Paths paths(folder_, folder_ / "data");
    // Replaces the content folder given to the constructor. The test never makes "/shipped": names
    // are resolved without a file having to be there.
    paths.SetContentDir("/shipped");
    EXPECT_EQ(paths.ContentFile("adcfg.json"), fs::path("/shipped/adcfg.json"));
    EXPECT_EQ(paths.ContentFile("../adcfg.json"), std::nullopt);
}

}  // namespace
