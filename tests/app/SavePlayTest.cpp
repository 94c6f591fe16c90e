// A returning player's save with one odd detail, played on the real game scene: what the game
// can mend without guessing is mended on load and the rest of the save kept; a text that is
// not a save of this game is set aside, the previous generation comes back and the player is
// told, when the loading screen has lifted; a damaged preference store is moved aside and the
// game starts on a new one, saying where the old file is. No label ever reads "Infinity".

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "economy/GameUtilities.h"
#include "localization/NOLTLocalization.h"
#include "state/DataManager.h"
#include "state/SaveRepair.h"

namespace {

using economy::BarrierState;
using economy::Location;
using economy::ManagerState;
using Currencies = economy::GameUtilities::Currencies;
using LoadOutcome = state::DataManager::LoadOutcome;
namespace fs = std::filesystem;

constexpr int32_t kFloors = 5;
const std::string kBarrier = Declared("Barrier");
const std::string kCash = Declared("HUD", "Cash/Value");
const std::string kIdle = Declared("HUD", "Idle/Value");
const std::string kToast = Declared("Toast");

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SavePlayTest : public PlayerFixture {
protected:
    SavePlayTest() : PlayerFixture("kt-saveplay") {}

    // Five floors past the first barrier, a manager on the first floor, the elevator and the
    // counter, and 123K of cash: a player who would not want to start over.
    state::Database PlayerSave() {
        state::Database save = NewSave();
        save.cash = 123'456;
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6, 7, 8};
        state::Restaurant& restaurant = save.restaurant[0];
        for (int32_t floor = 0; floor < kFloors; ++floor) {
            restaurant.kitchen.push_back(state::KitchenData{3, floor, 0.0});
        }
        restaurant.profile.push_back(Seated(Location::Kitchen, 0));
        restaurant.profile.push_back(Seated(Location::Elevator, 0));
        restaurant.profile.push_back(Seated(Location::Restaurant, 0));
        restaurant.kitchenRecruitment = 1;
        restaurant.elevatorRecruitment = 1;
        restaurant.restaurantRecruitment = 1;
        restaurant.elevator.level = 2;
        restaurant.restaurant.level = 2;
        restaurant.barrier.nextBarrierFloor = 2 * configuration.kitchen.barrierStep;
        restaurant.idleCash = IdleIncomeOf(restaurant);
        return save;
    }

    // Every label of the scene, for texts a player must never see.
    void ExpectNoNonFiniteText() {
        for (const auto* label : game->Scene().Root().GetComponentsInChildren<engine::Label>()) {
            const std::string& text = label->Text();
            EXPECT_EQ(text.find("Infinity"), std::string::npos) << label->GetNode().Path();
            EXPECT_EQ(text.find("NaN"), std::string::npos) << label->GetNode().Path();
        }
    }

    const economy::Configuration::SkillEffective& SkillRow(const state::ManagerProfile& p) {
        for (const auto& row : configuration.skillEffective) {
            if (row.skill == p.skill && row.experience == p.experience) {
                return row;
            }
        }
        ADD_FAILURE() << "no skill row";
        return configuration.skillEffective.front();
    }

    fs::path StoreFile() const { return folder / "preferences.db"; }
};

// Each case changes one detail of the player's save; the game must load the rest as it was,
// with the detail mended and a log line for it.
TEST_F(SavePlayTest, OneOddDetailIsMendedOnLoadAndTheRestOfTheSaveKept) {
    const int32_t step = configuration.kitchen.barrierStep;
    const int32_t topFloor = configuration.kitchen.maxFloor;
    struct Case {
        const char* name;
        std::function<void(state::Database&)> change;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"a manager on a floor the save lacks",
         [](state::Database& d) { d.restaurant[0].profile[0].kitchenFloor = 9; },
         [&] {
             EXPECT_FALSE(Current().profile[0].assign) << "waits to be seated again";
             EXPECT_TRUE(Shown(DeclaredCopy("KitchenFloor", "Floor1", "Manager") + "/Empty"));
             EXPECT_TRUE(Current().profile[1].assign);
         }},
        {"two managers on one seat",
         [](state::Database& d) {
             d.restaurant[0].profile.push_back(Seated(Location::Kitchen, 0));
         },
         [&] {
             EXPECT_TRUE(Current().profile[0].assign);
             EXPECT_FALSE(Current().profile[3].assign);
         }},
        {"levels past the top",
         [](state::Database& d) {
             d.restaurant[0].kitchen[1].level = 9999;
             d.restaurant[0].elevator.level = 9999;
             d.restaurant[0].restaurant.level = 9999;
         },
         [&] {
             EXPECT_EQ(Current().kitchen[1].level, configuration.kitchen.maxLevel);
             EXPECT_EQ(Current().elevator.level, configuration.elevator.maxLevel);
             EXPECT_EQ(Current().restaurant.level, configuration.restaurant.maxLevel);
             EXPECT_EQ(TextAt(DeclaredCopy("KitchenFloor", "Floor2", "Level")),
                       "Level\n" + std::to_string(configuration.kitchen.maxLevel));
         }},
        {"a negative stock and level",
         [](state::Database& d) {
             d.restaurant[0].kitchen[2].cash = -5.0;
             d.restaurant[0].kitchen[2].level = -2;
             d.restaurant[0].elevator.cash = -1.0;
             d.restaurant[0].restaurant.level = 0;
         },
         [&] {
             EXPECT_EQ(Current().kitchen[2].cash, 0.0);
             EXPECT_EQ(TextAt(DeclaredCopy("KitchenFloor", "Floor3", "Stock")), "0");
             EXPECT_EQ(TextAt(DeclaredCopy("KitchenFloor", "Floor3", "Level")), "Level\n1");
             EXPECT_EQ(Current().elevator.cash, 0.0);
             EXPECT_EQ(Current().restaurant.level, 1);
         }},
        {"negative cash",
         [](state::Database& d) {
             d.cash = -1.0;
             d.restaurant[0].cash = -3.0;
         },
         [&] {
             EXPECT_EQ(Record().cash, 0.0);
             EXPECT_EQ(Current().cash, 0.0);
             EXPECT_EQ(TextAt(kCash), "0");
         }},
        {"boost times past their length",
         [](state::Database& d) {
             d.restaurant[0].boost.boostRemaining = 10'000'000;
             d.restaurant[0].boost.boosts.push_back(state::Boost{600, 2, 90'000});
         },
         [&] {
             EXPECT_LE(Current().boost.boostRemaining, configuration.boost.boostIncomeMaxDuration);
             EXPECT_GE(Current().boost.boostRemaining,
                       configuration.boost.boostIncomeMaxDuration - 1);
             ASSERT_EQ(Current().boost.boosts.size(), 1u);
             EXPECT_LE(Current().boost.boosts[0].remaining, 600);
         }},
        {"skill times past their length",
         [&](state::Database& d) {
             const std::string now = engine::TimeText::Format(clock.Now());
             state::ManagerProfile& cook = d.restaurant[0].profile[0];
             cook.state = ManagerState::Boosting;
             cook.remainingTime = 100'000;
             cook.lastActive = now;
             state::ManagerProfile& lift = d.restaurant[0].profile[1];
             lift.state = ManagerState::Cooldown;
             lift.remainingTime = 100'000;
             lift.lastActive = now;
         },
         [&] {
             const state::ManagerProfile& cook = Current().profile[0];
             EXPECT_LE(cook.remainingTime, SkillRow(cook).remaining);
             const state::ManagerProfile& lift = Current().profile[1];
             EXPECT_LE(lift.remainingTime, SkillRow(lift).cooldown);
         }},
        {"a next barrier behind the floors owned",
         [](state::Database& d) { d.restaurant[0].barrier.nextBarrierFloor = 0; },
         [&] {
             EXPECT_EQ(Current().barrier.nextBarrierFloor, step) << "the barrier at five floors";
             EXPECT_TRUE(Shown(Declared("Barrier", "Blocked")));
             EXPECT_FALSE(Shown(Declared("Barrier", "Purchase")));
         }},
        {"more floors than the tower has",
         [](state::Database& d) {
             for (int32_t floor = kFloors; floor < 5000; ++floor) {
                 d.restaurant[0].kitchen.push_back(state::KitchenData{1, floor, 0.0});
             }
             d.restaurant[0].barrier.nextBarrierFloor = 5000;
         },
         [&] {
             EXPECT_EQ(Current().kitchen.size(), static_cast<std::size_t>(topFloor));
             EXPECT_NE(Find(DeclaredCopy("KitchenFloor", "Floor" + std::to_string(topFloor))),
                       nullptr);
             EXPECT_EQ(Find(DeclaredCopy("KitchenFloor", "Floor" + std::to_string(topFloor + 1))),
                       nullptr);
             EXPECT_FALSE(Shown(Declared("Barrier", "Purchase"))) << "the tower is complete";
             // The floors left out are not lost: the save as it was stays in the store.
             auto store = engine::PreferenceStore::Open(StoreFile());
             ASSERT_TRUE(store);
             const auto kept = store->GetText(game->LoadReport().unmendedKey);
             ASSERT_TRUE(kept);
             auto read = state::DatabaseJson::FromText(*kept, NewSave());
             ASSERT_TRUE(read.value) << read.error;
             EXPECT_EQ(read.value->restaurant[0].kitchen.size(), 5000u);
         }},
        {"an idle income too large to show",
         [&](state::Database& d) {
             d.restaurant[0].idleCash = 1e308;
             // An hour away, so the offline earnings show it too.
             d.restaurant[0].dateTime =
                 engine::TimeText::Format(clock.Now() - std::chrono::hours(1));
         },
         [&] {
             const double idle = IdleIncomeOf(Current());
             ASSERT_GT(idle, 0.0);
             EXPECT_EQ(Current().idleCash, idle) << "worked out again from the stations";
             EXPECT_EQ(TextAt(kIdle), Currencies::Convert(idle) + "/s");
             EXPECT_TRUE(Shown(Declared("OfflinePopup")));
             EXPECT_TRUE(std::isfinite(Hub().database->cash));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        state::Database save = PlayerSave();
        c.change(save);
        StoreSave(save);
        Launch();
        Frames(2);

        EXPECT_EQ(game->LoadReport().outcome, LoadOutcome::Loaded) << game->LoadReport().problem;
        EXPECT_FALSE(game->LoadReport().mends.empty()) << "said in the log";
        EXPECT_EQ(Record().diamond, save.diamond);
        EXPECT_EQ(Current().kitchen[4].level, 3) << "the rest of the save is kept";
        if (save.cash > 0.0) {
            EXPECT_EQ(TextAt(kCash), "123K");
        }
        c.check();
        ExpectNoNonFiniteText();

        // Mended once: the next start has nothing left to mend.
        Restart();
        EXPECT_TRUE(game->LoadReport().mends.empty()) << game->LoadReport().mends.front();
    }
}

// One changed byte in a key, or a text with most of the save missing, is not the player's
// save: it is kept aside, the generation before comes back, and what is played from there
// never takes the place of that good generation.
TEST_F(SavePlayTest, ATextThatIsNotASaveOfThisGameBringsBackThePreviousGeneration) {
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
    };
    const auto replaced = [](std::string from, std::string to) {
        return [from, to](std::string text) {
            const std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            return at == std::string::npos ? text : text.replace(at, from.size(), to);
        };
    };
    const std::vector<Case> cases = {
        {"restaurant misspelt", replaced("\"restaurant\":[", "\"restaurabt\":[")},
        {"profile misspelt", replaced("\"profile\":[", "\"profilx\":[")},
        {"an empty object", [](std::string) { return std::string("{}"); }},
        {"cash alone", [](std::string) { return std::string(R"({"cash":5})"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        StoreSave(PlayerSave());
        Launch();
        Restart();  // the player's save is now also the previous generation
        game->Quit();
        game.reset();

        std::string damaged;
        {
            auto store = engine::PreferenceStore::Open(StoreFile());
            ASSERT_TRUE(store);
            ASSERT_TRUE(store->Has(configuration.general.dataName + ".previous"));
            damaged = c.damage(store->GetText(configuration.general.dataName).value_or(""));
            ASSERT_TRUE(store->SetText(configuration.general.dataName, damaged));
        }

        Launch();
        EXPECT_EQ(game->LoadReport().outcome, LoadOutcome::RestoredPrevious);
        EXPECT_EQ(TextAt(kCash), "123K");
        EXPECT_EQ(Current().kitchen.size(), static_cast<std::size_t>(kFloors));
        EXPECT_EQ(Current().profile.size(), 3u);
        EXPECT_TRUE(Shown(kToast));
        EXPECT_EQ(TextAt(Declared("Toast", "Text")), Text(state::DataManager::kRestoredMessage));
        const std::string asideKey = game->LoadReport().keptAsideKey;
        Play(40.0);  // an autosave or more
        Restart();
        Restart();

        game.reset();
        auto store = engine::PreferenceStore::Open(StoreFile());
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetText(asideKey), damaged) << "kept as it was";
        // Both generations are the player's game, played on from the good one.
        for (const std::string& key :
             {configuration.general.dataName, configuration.general.dataName + ".previous"}) {
            SCOPED_TRACE(key);
            auto read = state::DatabaseJson::FromText(store->GetText(key).value_or(""), NewSave());
            ASSERT_TRUE(read.value) << read.error;
            EXPECT_GE(read.value->cash, 123'456);
            EXPECT_EQ(read.value->restaurant[0].kitchen.size(), static_cast<std::size_t>(kFloors));
            EXPECT_EQ(read.value->restaurant[0].profile.size(), 3u);
        }
    }
}

// A player's window opens on the loading screen: the notice about a damaged save must still
// be up when the screen lifts.
TEST_F(SavePlayTest, TheDamagedSaveNoticeShowsWhenTheLoadingScreenLifts) {
    StoreSave(PlayerSave());
    {
        auto store = engine::PreferenceStore::Open(StoreFile());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetText(configuration.general.dataName, "{\"cash\": tru"));
    }
    app::GameOptions options{engine::Paths(KT_DEFAULT_CONTENT_DIR, folder.Path()), language};
    options.headlessAds = true;
    options.adSeed = kAdSeed;
    options.randomSeed = kRandomSeed;
    options.loadingSeconds = 3.0f;
    game = std::make_unique<app::GameScene>(options, clock, audio);
    ASSERT_TRUE(game->Start()) << game->Error();
    game->Loop().Time().SetFixedStep(kFrame);
    ASSERT_TRUE(Shown(Declared("Loading")));
    ASSERT_TRUE(PlayUntil([&] { return Find(kToast) != nullptr; }, 1.0));
    Play(1.0);
    ASSERT_TRUE(Shown(Declared("Loading")));
    EXPECT_FALSE(Shown(kToast)) << "not under the screen, where it would run out unseen";

    ASSERT_TRUE(PlayUntil([&] { return Find(Declared("Loading")) == nullptr; }, 10.0));
    EXPECT_TRUE(Shown(kToast));
    EXPECT_EQ(TextAt(Declared("Toast", "Text")), Text(state::DataManager::kStartedOverMessage));
    Play(1.0);
    EXPECT_TRUE(Shown(kToast)) << "long enough to be read";
}

// A preference store that is not a database, or one cut short, is kept aside with its date
// in the name; the game starts on a new store, says where the old one is, and saves again.
TEST_F(SavePlayTest, ADamagedPreferenceStoreIsKeptAsideAndTheGameStartsOnANewOne) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        bool withLog;  // a -wal file beside it, which must go aside too
    };
    const std::vector<Case> cases = {
        {"zero-filled",
         [](const fs::path& file) {
             const auto size = fs::file_size(file);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
         },
         false},
        {"truncated", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },
         false},
        {"not a database",
         [](const fs::path& file) {
             std::ofstream(file, std::ios::binary | std::ios::trunc) << "my shopping list\n";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        StoreSave(PlayerSave());
        {
            // More pages than the first few, so that cutting the file loses some of them.
            auto store = engine::PreferenceStore::Open(StoreFile());
            ASSERT_TRUE(store);
            for (int i = 0; i < 50; ++i) {
                ASSERT_TRUE(store->SetText("filler" + std::to_string(i), std::string(2000, 'x')));
            }
        }
        c.damage(StoreFile());
        if (c.withLog) {
            std::ofstream(fs::path(StoreFile()) += "-wal", std::ios::binary) << "not a log";
        }
        const std::string damagedBytes = FileBytes(StoreFile());

        Launch();  // asserts that the game starts
        const fs::path aside = game->StoreKeptAside();
        EXPECT_EQ(aside.filename().string(),
                  "preferences.db.damaged-" + std::string("2026-03-02-100000"));
        EXPECT_EQ(FileBytes(aside), damagedBytes) << "kept byte for byte";
        if (c.withLog) {
            EXPECT_EQ(FileBytes(fs::path(aside) += "-wal"), "not a log") << "moved with it";
        } else {
            // Only the empty log the failed open itself left, if any.
            EXPECT_EQ(FileBytes(fs::path(aside) += "-wal"), "");
        }
        EXPECT_TRUE(Shown(kToast));
        EXPECT_EQ(TextAt(Declared("Toast", "Text")),
                  Text("storekeptaside") + "\n" + aside.string());
        EXPECT_EQ(game->LoadReport().outcome, LoadOutcome::NewSave);

        Record().cash = 777;
        Restart();
        EXPECT_EQ(Record().cash, 777) << "the new store keeps the game";
        EXPECT_TRUE(game->StoreKeptAside().empty());
    }
}

}  // namespace
