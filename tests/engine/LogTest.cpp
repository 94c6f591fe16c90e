/*
 * Checks the log on its three outlets: the recent lines kept in memory, the files added to it and
 * the echo to stderr. A test builds its own Log objects, writes a few lines and reads them back
 * through Recent(), the file's text or the captured stderr. The file tests share a temporary
 * folder and let the log go out of scope before they read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "engine/Log.h"

namespace {

using engine::Log;
using testing::HasSubstr;
using testing::Not;

using Line = Log::Line;
using Level = Log::Level;

class LogTest : public testing::Test {
protected:
    // A file that cannot be opened reads as an empty string, so a missing log file shows up as a
    // failed text match.
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder folder_{"kt-log"};
};

TEST_F(LogTest, RemembersTheLastLinesWithTheirLevels) {
    // Room for three lines: the fourth one written pushes out "one", and the rest keep their
    // order, oldest first.
    Log log(Log::Echo::Quiet, 3);
    log.Info("one");
    log.Error("two");
    log.Warning("three");
    log.Info("four");
    EXPECT_EQ(log.Recent(),
              (std::vector<Line>{
                  {Level::Error, "two"}, {Level::Warning, "three"}, {Level::Info, "four"}}));
    log.ClearRecent();
    EXPECT_TRUE(log.Recent().empty());
}

TEST_F(LogTest, WritesEveryLevelToTheFileVerbatim) {
    // The inner scope destroys the log before the file is read, so the test does not depend on
    // when lines are flushed.
    std::filesystem::path file = folder_ / "engine.log";
    {
        Log log(Log::Echo::Quiet);
        ASSERT_TRUE(log.AddFile(file));
        // Braces and a percent sign would be altered if the message were ever taken for a format
        // string.
        log.Error("NOLTMSG tag failed {} at 100%");
        log.Warning("careful");
        log.Info("started");
    }
    std::string text = ReadFile(file);
    EXPECT_THAT(text, HasSubstr("[error] NOLTMSG tag failed {} at 100%\n"));
    EXPECT_THAT(text, HasSubstr("[warning] careful\n"));
    EXPECT_THAT(text, HasSubstr("[info] started\n"));
}

TEST_F(LogTest, AppendsToAnExistingFile) {
    std::filesystem::path file = folder_ / "engine.log";
    // Two logs open the same path in turn; if the second emptied the file, "first run" would be
    // gone.
    for (const char* text : {"first run", "second run"}) {
        Log log(Log::Echo::Quiet);
        ASSERT_TRUE(log.AddFile(file));
        log.Info(text);
    }
    std::string text = ReadFile(file);
    EXPECT_THAT(text, HasSubstr("first run"));
    EXPECT_THAT(text, HasSubstr("second run"));
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsReported) {
    // A path below a plain file cannot be opened whatever rights the user running the tests has.
    std::filesystem::path blocker = folder_ / "blocker";
    std::ofstream(blocker) << "a plain file";
    Log log(Log::Echo::Quiet);
    EXPECT_FALSE(log.AddFile(blocker / "engine.log"));
    // The failure goes to the same log as an error line that names the path.
    ASSERT_EQ(log.Recent().size(), 1u);
    EXPECT_EQ(log.Recent()[0].level, Level::Error);
    EXPECT_THAT(log.Recent()[0].text, HasSubstr((blocker / "engine.log").string()));
    log.Info("still usable");
    EXPECT_EQ(log.Recent().back().text, "still usable");
}

TEST_F(LogTest, EchoesToStderrUnlessQuiet) {
    testing::internal::CaptureStderr();
    Log loud(Log::Echo::Stderr);
    Log quiet(Log::Echo::Quiet);
    loud.Warning("heard");
    quiet.Warning("unheard");
    std::string echoed = testing::internal::GetCapturedStderr();
    // The level tag matters: "unheard" contains "heard", but "[warning] unheard" does not contain
    // "[warning] heard".
    EXPECT_THAT(echoed, HasSubstr("[warning] heard"));
    EXPECT_THAT(echoed, Not(HasSubstr("unheard")));
}

}  // namespace
