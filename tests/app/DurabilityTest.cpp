#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "StorePeek.h"
#include "TempFolder.h"
#include "economy/ConfigurationLoader.h"
#include "engine/PreferenceStore.h"
#include "engine/TimeText.h"
#include "state/Database.h"
#include "state/DatabaseJson.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

constexpr std::chrono::seconds kRunTimeout{120};
constexpr int kKills = 15;
constexpr const char* kAutosaveSeconds = "1";
// One second of game time passes in less wall time headless; the rest is slack for a busy
// machine and the whole seconds of the stored time.
constexpr std::chrono::seconds kMostLost{3};
// What a damaged save writes to the log when the game starts on it.
constexpr const char* kDamagedLine = "the save is damaged";

// The real program killed again and again in the middle of play on one data folder: every
// kill must leave a save that reads, and a recent one.
class DurabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto loaded = economy::ConfigurationLoader::LoadFile(
            fs::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
        ASSERT_TRUE(loaded.value) << loaded.error;
        configuration = *loaded.value;
    }

    ProgramRun::Environment Environment() const {
        return {{"KT_CONTENT_DIR", KT_DEFAULT_CONTENT_DIR}};
    }

    std::unique_ptr<ProgramRun> Start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--headless", "--data-dir", data.string()});
        auto run = std::make_unique<ProgramRun>(KT_GAME_PATH, arguments, Environment());
        EXPECT_TRUE(run->Started()) << run->Problem();
        return run;
    }

    // A clean run of one frame, to its end.
    std::unique_ptr<ProgramRun> OneFrame() {
        auto run = Start({"--frames", "1"});
        EXPECT_TRUE(run->Wait(kRunTimeout)) << "the game did not end in time";
        return run;
    }

    // The save as the next start reads it, or a failure saying why it would not.
    std::optional<state::Database> StoredSave() {
        auto store = engine::PreferenceStore::Open(data / "preferences.db");
        if (!store) {
            ADD_FAILURE() << "the preference store does not open";
            return std::nullopt;
        }
        const auto text = store->GetText(configuration.general.dataName);
        if (!text) {
            ADD_FAILURE() << "no save under " << configuration.general.dataName;
            return std::nullopt;
        }
        auto read =
            state::DatabaseJson::FromText(*text, state::NewDatabase(configuration, Clock::now()));
        if (!read.value) {
            ADD_FAILURE() << "the save does not read: " << read.error;
        }
        return std::move(read.value);
    }

    std::optional<std::string> StoredText() const {
        return PeekStoredText(data / "preferences.db", configuration.general.dataName);
    }

    // Waits until the running game has written a save of its own, so its time of play counts
    // from a game that plays, however long a busy machine takes to start it.
    bool SavedAgain(const std::optional<std::string>& before) const {
        const auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::optional<std::string> now = StoredText();
            if (now && now != before) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string Log() const {
        std::ifstream in(data / "kitchen-tower.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder folder{"kt-durability"};
    fs::path data = folder / "data";
    economy::Configuration configuration;
};

TEST_F(DurabilityTest, AKilledGameLosesNoMoreThanTheAutosaveInterval) {
    // The first start makes the save the kills then play on.
    const auto first = OneFrame();
    ASSERT_EQ(first->ExitStatus(), 0) << first->Describe();

    std::mt19937 random(20240611);  // seeded: a failure comes back with the same kill times
    std::uniform_int_distribution<int> playMilliseconds(200, 1500);
    for (int kill = 1; kill <= kKills; ++kill) {
        const std::chrono::milliseconds play(playMilliseconds(random));
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(play.count()) +
                     " ms of play");
        const std::optional<std::string> before = StoredText();
        const auto run = Start({"--autosave", kAutosaveSeconds});
        ASSERT_TRUE(SavedAgain(before)) << "the game never saved: " << run->Describe();
        std::this_thread::sleep_for(play);
        const Clock::time_point killedAt = Clock::now();
        ASSERT_TRUE(run->Signal(SIGKILL)) << "the game ended by itself: " << run->Describe();
        ASSERT_TRUE(run->Wait(kRunTimeout));
        ASSERT_EQ(run->KilledBy(), SIGKILL) << run->Describe();

        const std::optional<state::Database> save = StoredSave();
        ASSERT_TRUE(save);
        ASSERT_FALSE(save->restaurant.empty());
        const auto savedAt = engine::TimeText::Parse(save->restaurant[0].dateTime);
        ASSERT_TRUE(savedAt) << save->restaurant[0].dateTime;
        const auto killSecond = std::chrono::floor<std::chrono::seconds>(killedAt);
        EXPECT_GE(*savedAt, killSecond - kMostLost)
            << "saved at " << save->restaurant[0].dateTime << ", killed at "
            << engine::TimeText::Format(killedAt);
    }

    // The next start loads the last save as it is.
    const auto restart = OneFrame();
    EXPECT_EQ(restart->ExitStatus(), 0) << restart->Describe();
    const std::string log = Log();
    EXPECT_EQ(log.find(kDamagedLine), std::string::npos) << log;

    // The log does tell of a damaged save, so its silence above means one was never found.
    {
        auto store = engine::PreferenceStore::Open(data / "preferences.db");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetText(configuration.general.dataName, "{\"cash\":"));
    }
    const auto damaged = OneFrame();
    EXPECT_EQ(damaged->ExitStatus(), 0) << damaged->Describe();
    EXPECT_NE(Log().find(kDamagedLine), std::string::npos) << Log();
}

// The real program switching between three restaurants over and over, killed in the middle:
// every kill leaves a save that reads, with each restaurant's cash where it belongs, once.
TEST_F(DurabilityTest, ASaveWithThreeRestaurantsSurvivesAKillDuringASwitch) {
    const auto first = OneFrame();
    ASSERT_EQ(first->ExitStatus(), 0) << first->Describe();
    // Nothing earns (no manager, no floor), so each restaurant's cash stays what it was.
    const std::vector<double> cash = {111.0, 2.5e6, 3.75e11};
    {
        state::Database save = state::NewDatabase(configuration, Clock::now());
        save.restaurant.clear();
        for (std::size_t i = 0; i < cash.size(); ++i) {
            state::Restaurant& restaurant = save.restaurant.push_back(
                state::NewRestaurant(configuration, engine::TimeText::Format(Clock::now())));
            restaurant.cash = i == 0 ? 0.0 : cash[i];
        }
        save.cash = cash[0];
        auto store = engine::PreferenceStore::Open(data / "preferences.db");
        ASSERT_TRUE(store);
        ASSERT_TRUE(
            store->SetText(configuration.general.dataName, state::DatabaseJson::ToText(save)));
    }
    const fs::path script = folder / "switches.txt";
    {
        std::ofstream out(script);
        for (int round = 0; round < 400; ++round) {
            out << "restaurant 1\nframes 2\nrestaurant 2\nframes 1\nrestaurant 0\n";
        }
    }

    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> playMilliseconds(300, 2500);
    for (int kill = 1; kill <= 8; ++kill) {
        const std::chrono::milliseconds play(playMilliseconds(random));
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(play.count()) +
                     " ms");
        const auto run = Start({"--script", script.string()});
        std::this_thread::sleep_for(play);
        ASSERT_TRUE(run->Signal(SIGKILL)) << "the game ended by itself: " << run->Describe();
        ASSERT_TRUE(run->Wait(kRunTimeout));
        ASSERT_EQ(run->KilledBy(), SIGKILL) << run->Describe() << Log();

        const std::optional<state::Database> save = StoredSave();
        ASSERT_TRUE(save);
        ASSERT_EQ(save->restaurant.size(), cash.size());
        const auto target = static_cast<std::size_t>(save->targetRestaurant);
        ASSERT_LT(target, cash.size());
        for (std::size_t i = 0; i < cash.size(); ++i) {
            SCOPED_TRACE("restaurant " + std::to_string(i));
            EXPECT_EQ(i == target ? save->cash : save->restaurant[i].cash, cash[i]);
            if (i == target) {
                EXPECT_EQ(save->restaurant[i].cash, 0.0) << "its cash is in view, not parked";
            }
        }
    }
    const auto restart = OneFrame();
    EXPECT_EQ(restart->ExitStatus(), 0) << restart->Describe();
    EXPECT_EQ(Log().find(kDamagedLine), std::string::npos) << Log();
}

// The real program on a preference store that is all zeros: it starts, keeps the file aside
// under a dated name, plays on a new store and saves there.
TEST_F(DurabilityTest, AZeroFilledPreferenceStoreIsKeptAsideAndANewOneStarts) {
    fs::create_directories(data);
    const std::string zeros(64 * 1024, '\0');
    std::ofstream(data / "preferences.db", std::ios::binary) << zeros;

    const auto run = OneFrame();
    ASSERT_EQ(run->ExitStatus(), 0) << run->Describe();
    std::vector<fs::path> aside;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        if (entry.path().filename().string().starts_with("preferences.db.damaged-") &&
            !entry.path().filename().string().ends_with("-wal") &&
            !entry.path().filename().string().ends_with("-shm")) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u) << Log();
    std::ifstream in(aside.front(), std::ios::binary);
    const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(kept, zeros) << "kept byte for byte";
    EXPECT_NE(Log().find(aside.front().string()), std::string::npos) << Log();
    EXPECT_TRUE(StoredSave()) << "the new store holds a save";
}

}  // namespace
