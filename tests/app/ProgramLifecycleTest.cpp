// The real program started, stopped and started twice over, as a player's desktop does it:
// a stop by SIGTERM or SIGINT, from the foreground or the background, quits with the save it
// should leave; a stop that comes while the program is only starting ends it cleanly; and a
// second copy on a data folder in use is refused without touching the save, while a holder
// that was killed leaves the folder free.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "StorePeek.h"
#include "TempFolder.h"
#include "economy/ConfigurationLoader.h"
#include "engine/TimeText.h"
#include "state/Database.h"
#include "state/DatabaseJson.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;
using namespace std::chrono_literals;

constexpr std::chrono::seconds kRunTimeout{60};
constexpr int kFolderInUse = 3;
// Far enough ahead that no save made before the script moved the clock can look like one made
// after.
constexpr std::chrono::seconds kClockAhead{100000};

class ProgramLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto loaded = economy::ConfigurationLoader::LoadFile(
            fs::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
        ASSERT_TRUE(loaded.value) << loaded.error;
        configuration = *loaded.value;
    }

    std::unique_ptr<ProgramRun> Start(std::vector<std::string> arguments,
                                      const std::vector<int>& held = {}) {
        arguments.insert(arguments.begin(), {"--headless", "--data-dir", data.string()});
        auto run = std::make_unique<ProgramRun>(
            KT_GAME_PATH, arguments,
            ProgramRun::Environment{{"KT_CONTENT_DIR", KT_DEFAULT_CONTENT_DIR}}, held);
        EXPECT_TRUE(run->Started()) << run->Problem();
        return run;
    }

    fs::path Script(const std::string& text) {
        const fs::path file = folder / "script.txt";
        std::ofstream(file) << text;
        return file;
    }

    // The stored save's time stamp, read while the game may still run; nothing until there
    // is one.
    std::optional<Clock::time_point> SavedAt() {
        const auto text = PeekStoredText(data / "preferences.db", configuration.general.dataName);
        if (!text) {
            return std::nullopt;
        }
        const auto read =
            state::DatabaseJson::FromText(*text, state::NewDatabase(configuration, Clock::now()));
        if (!read.value || read.value->restaurant.empty()) {
            return std::nullopt;
        }
        return engine::TimeText::Parse(read.value->restaurant[0].dateTime);
    }

    // Polls until the stored save is stamped at or after `when`.
    std::optional<Clock::time_point> SavedAfter(Clock::time_point when) {
        const auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const auto at = SavedAt(); at && *at >= when) {
                return at;
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    // The stored save's text and its previous generation, read while the game may still run.
    std::pair<std::optional<std::string>, std::optional<std::string>> SaveTexts() {
        const std::string key = configuration.general.dataName;
        return {PeekStoredText(data / "preferences.db", key),
                PeekStoredText(data / "preferences.db", key + ".previous")};
    }

    // What the data folder holds.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            files.insert(fs::relative(entry.path(), data).string());
        }
        return files;
    }

    std::string Log() const {
        std::ifstream in(data / "kitchen-tower.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder folder{"kt-lifecycle"};
    fs::path data = folder / "data";
    economy::Configuration configuration;
};

TEST_F(ProgramLifecycleTest, AStopBySignalSavesWhatAReturnAndAQuitWould) {
    struct Case {
        int signal;
        bool background;
    };
    for (const Case c :
         {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGTERM, false}, Case{SIGINT, false}}) {
        SCOPED_TRACE(std::string(c.signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                     (c.background ? " in the background" : " in the foreground"));
        fs::remove_all(data);
        // The trip to the background saves a stamp far ahead, which tells the test that the
        // script has got there; then an hour passes, and the script plays on until stopped.
        const auto started = Clock::now();
        const auto run = Start(
            {"--autosave", "100000", "--script",
             Script("clock +" + std::to_string(kClockAhead.count()) + "\nframes 2\nbackground\n" +
                    (c.background ? "" : "foreground\n") + "clock +3600\nframes 100000000\n")
                 .string()});
        const auto went = SavedAfter(started + kClockAhead - 10s);
        ASSERT_TRUE(went) << run->Describe();
        std::this_thread::sleep_for(300ms);  // the script's next lines, a moment's work
        ASSERT_TRUE(run->Signal(c.signal)) << run->Describe();
        ASSERT_TRUE(run->Wait(kRunTimeout));
        EXPECT_EQ(run->ExitStatus(), 0) << run->Describe();

        const auto saved = SavedAt();
        ASSERT_TRUE(saved);
        const std::string savedText = engine::TimeText::Format(*saved);
        if (c.background) {
            EXPECT_EQ(savedText, engine::TimeText::Format(*went))
                << "the time away begins when the game went";
        } else {
            EXPECT_GE(*saved, *went + 3600s)
                << savedText << ": the quit in the foreground saves its own time";
        }
    }
}

TEST_F(ProgramLifecycleTest, AStopThatComesAsTheProgramStartsEndsItCleanlyWithoutASave) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::remove_all(data);
        // Held back until the program takes it: it arrives before main() has done anything.
        const auto run = Start({}, {signal});
        ASSERT_TRUE(run->Signal(signal));
        ASSERT_TRUE(run->Wait(kRunTimeout)) << "the stop was never acted on";
        EXPECT_EQ(run->ExitStatus(), 0) << run->Describe();
        EXPECT_FALSE(fs::exists(data)) << "nothing was loaded, so nothing is touched";
    }
}

TEST_F(ProgramLifecycleTest, ASecondCopyOnTheSameDataFolderIsRefusedAndTheSaveLeftAsItIs) {
    const auto first = Start({"--autosave", "100000"});
    ASSERT_TRUE(SavedAfter(Clock::time_point{})) << first->Describe();
    const auto files = Files();
    const auto saves = SaveTexts();
    ASSERT_TRUE(saves.first);

    const auto second = Start({"--frames", "1"});
    ASSERT_TRUE(second->Wait(kRunTimeout));
    EXPECT_EQ(second->ExitStatus(), kFolderInUse) << second->Describe();
    EXPECT_NE(second->Errors().find("in use by another copy of the game"), std::string::npos)
        << second->Errors();
    EXPECT_NE(Log().find("in use by another copy of the game"), std::string::npos) << Log();
    EXPECT_EQ(SaveTexts(), saves) << "the refused copy did not touch the save";
    EXPECT_EQ(Files(), files) << "nor made anything";
    EXPECT_TRUE(first->Running()) << "and the first plays on";

    // A holder that dies without a word leaves the folder free for the next start.
    ASSERT_TRUE(first->Signal(SIGKILL));
    ASSERT_TRUE(first->Wait(kRunTimeout));
    const auto third = Start({"--frames", "1"});
    ASSERT_TRUE(third->Wait(kRunTimeout));
    EXPECT_EQ(third->ExitStatus(), 0) << third->Describe();
}

}  // namespace
