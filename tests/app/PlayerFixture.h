#pragma once
// The whole game headless, driven the way a player drives it: buttons clicked by their scene
// path, frames stepped at a fixed rate, the wall clock moved by hand, quit and started again
// on the same data folder. Ads are the deterministic networks watched to the end by the
// headless presenter, and the game's random sources have a fixed seed, so a run repeats.
//
// Expectations come from a formula service of the test's own over the shipped balancing file,
// and a save can be prepared before a start by writing the record into the preference store.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"
#include "app/GameScene.h"
#include "app/KitchenFloorView.h"
#include "app/RestaurantView.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "economy/Rounding.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"
#include "state/Database.h"
#include "state/DatabaseJson.h"
#include "state/GameManager.h"

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr uint64_t kAdSeed = 7;
    static constexpr uint64_t kRandomSeed = 20240;

    explicit PlayerFixture(std::string_view folderPrefix)
        : folder(folderPrefix), configuration(LoadBalance()), process(configuration) {}
    // Plays with a balancing file of the test's own instead of the shipped one.
    PlayerFixture(std::string_view folderPrefix, const std::filesystem::path& balance)
        : folder(folderPrefix),
          configuration(LoadBalance(balance)),
          process(configuration),
          balanceFile(balance) {}
    ~PlayerFixture() override { game.reset(); }

    static economy::Configuration LoadBalance(
        const std::filesystem::path& file = std::filesystem::path(KT_DEFAULT_CONTENT_DIR) /
                                            "balance.json") {
        auto loaded = economy::ConfigurationLoader::LoadFile(file);
        if (!loaded.value) {
            ADD_FAILURE() << loaded.error;
            return {};
        }
        return std::move(*loaded.value);
    }

    // A whole second, so the stored time texts measure absences exactly.
    static engine::WallTime StartTime() {
        return engine::TimeText::Parse("2026-03-02 10:00:00")
            .value_or(engine::WallTime(std::chrono::seconds(1'772'445'600)));
    }

    // Starts the game on the fixture's folder; one game runs at a time.
    void Launch() {
        game.reset();
        game = std::make_unique<app::GameScene>(Options(), clock, audio);
        ASSERT_TRUE(game->Start()) << game->Error();
        game->Loop().Time().SetFixedStep(kFrame);
    }

    // What a game of this fixture starts with.
    app::GameOptions Options() {
        app::GameOptions options{engine::Paths(contentFolder, folder.Path()), language};
        options.headlessAds = true;
        options.adSeed = kAdSeed;
        options.randomSeed = kRandomSeed;
        options.loadingSeconds = loadingSeconds;
        options.autosaveSeconds = autosaveSeconds;
        options.openUrl = openUrl;
        options.setClipboard = [this](std::string text) {
            if (clipboardRefuses) {
                return false;
            }
            clipboard = std::move(text);
            return true;
        };
        options.getClipboard = [this] { return clipboard; };
        options.balanceFile = balanceFile;
        return options;
    }

    // Quits with a save, lets `away` pass on the wall clock, and starts again.
    void Restart(std::chrono::seconds away = std::chrono::seconds(0)) {
        game->Quit();
        game.reset();
        clock.Advance(away);
        Launch();
    }

    void Frames(uint64_t count) { game->Loop().RunFixedFrames(count, kFrame); }
    void Play(double seconds) { Frames(static_cast<uint64_t>(std::ceil(seconds / kFrame - 1e-6))); }
    // Frame by frame until `done`, for at most `seconds` of game time; whether it came.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        for (double played = 0.0; played < seconds; played += kFrame) {
            if (done()) {
                return true;
            }
            Frames(1);
        }
        return done();
    }

    engine::Node* Find(const std::string& path) { return game->Scene().Find(path); }
    engine::Node& At(const std::string& path) {
        engine::Node* node = Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? *node : game->Scene().Root();
    }
    bool Shown(const std::string& path) {
        engine::Node* node = Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node && node->IsShownInHierarchy();
    }
    // The first card shown in one of the lists of cards (the manager screen's).
    std::string FirstCard(const std::string& list) {
        engine::Node& parent = At(list);
        for (int i = 0; i < parent.ChildCount(); ++i) {
            if (parent.Child(i)->IsShown()) {
                return parent.Child(i)->Path();
            }
        }
        ADD_FAILURE() << list << " shows no card";
        return list;
    }
    std::string TextAt(const std::string& path) {
        const auto* label = At(path).GetComponent<engine::Label>();
        EXPECT_NE(label, nullptr) << path << " has no label";
        return label ? label->Text() : std::string();
    }
    // The player's tap on a button: it must be there, shown and take the click.
    ::testing::AssertionResult Click(const std::string& path) {
        engine::Node* node = Find(path);
        if (!node) {
            return ::testing::AssertionFailure() << path << ": no such node";
        }
        auto* button = node->GetComponent<engine::Button>();
        if (!button) {
            return ::testing::AssertionFailure() << path << ": no button";
        }
        if (!button->Click()) {
            return ::testing::AssertionFailure() << path << ": the button took no click";
        }
        return ::testing::AssertionSuccess();
    }
    template <class T>
    T* ComponentAt(const std::string& path) {
        engine::Node* node = Find(path);
        EXPECT_NE(node, nullptr) << path;
        T* component = node ? node->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return component;
    }

    // The stations' properties as the formulas give them, at the distances their views lay
    // out: a cook's walk to the stove, the cabin's trip, a waiter's walk to the elevator.
    static float KitchenDistance() {
        return (app::KitchenFloorView::kGatheringPoint - app::KitchenFloorView::kExploitedPoint)
            .Length();
    }
    static float RestaurantDistance() {
        return (app::RestaurantView::kGatheringPoint - app::RestaurantView::kExploitedPoint)
            .Length();
    }
    economy::KitchenProperties KitchenAt(int32_t floor, int32_t level) const {
        return process.GetKitchenProperties(KitchenDistance(), floor, level, 1.0f);
    }
    economy::ElevatorProperties ElevatorAt(int32_t floors, int32_t level) const {
        return process.GetElevatorProperties(
            state::GameManager::floorDistance * static_cast<float>(std::max(floors, 1)), level);
    }
    economy::RestaurantProperties RestaurantAt(int32_t level) const {
        return process.GetRestaurantProperties(RestaurantDistance(), level);
    }

    // The idle income of a restaurant record: the slowest of its managed floors together, its
    // elevator and its counter, in percent of the configured rate; nothing unless the
    // elevator and the counter are both managed.
    double IdleIncomeOf(const state::Restaurant& restaurant) const {
        const auto seated = [&](economy::Location location, int32_t floor) {
            return std::any_of(restaurant.profile.begin(), restaurant.profile.end(),
                               [&](const state::ManagerProfile& profile) {
                                   return profile.assign && profile.location == location &&
                                          (location != economy::Location::Kitchen ||
                                           profile.kitchenFloor == floor);
                               });
        };
        if (!seated(economy::Location::Elevator, 0) || !seated(economy::Location::Restaurant, 0)) {
            return 0.0;
        }
        double kitchens = 0.0;
        for (const state::KitchenData& floor : restaurant.kitchen) {
            if (seated(economy::Location::Kitchen, floor.floor)) {
                kitchens += KitchenAt(floor.floor, floor.level).totalExtraction;
            }
        }
        const auto floors = static_cast<int32_t>(restaurant.kitchen.size());
        const double slowest =
            std::min({kitchens, ElevatorAt(floors, restaurant.elevator.level).transportation,
                      RestaurantAt(restaurant.restaurant.level).transportation});
        return economy::Rounding::RoundEven(slowest / 100.0 * configuration.general.idleCashRate);
    }

    state::Database& Record() { return game->Data().database; }
    state::Restaurant& Current() { return Record().restaurant[Record().targetRestaurant]; }
    state::GameManager& Hub() { return state::GameManager::Instance(); }

    // A new save as the game makes one, stamped now.
    // A manager of `location` seated at its station (for a kitchen, on `floor`), ready.
    static state::ManagerProfile Seated(economy::Location location, int32_t floor = 0) {
        state::ManagerProfile profile;
        profile.assign = true;
        profile.location = location;
        profile.kitchenFloor = floor;
        return profile;
    }
    state::Database NewSave() const { return state::NewDatabase(configuration, clock.Now()); }
    // A save past the tutorial holding these restaurants, `target` in view.
    state::Database RestaurantsSave(std::vector<state::Restaurant> restaurants,
                                    int32_t target) const {
        state::Database save = NewSave();
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        save.restaurant.clear();
        for (state::Restaurant& restaurant : restaurants) {
            save.restaurant.push_back(std::move(restaurant));
        }
        save.targetRestaurant = target;
        return save;
    }
    // The floor of the barrier next above `floors` owned.
    int32_t NextBarrierAbove(int32_t floors) const {
        const int32_t step = configuration.kitchen.barrierStep;
        return (floors / step + 1) * step;
    }

    // The save record the data folder holds, read with the game stopped.
    std::optional<state::Database> StoredSave() {
        auto store = engine::PreferenceStore::Open(folder / "preferences.db");
        if (!store) {
            ADD_FAILURE() << "no preference store";
            return std::nullopt;
        }
        const auto text = store->GetText(configuration.general.dataName);
        if (!text) {
            ADD_FAILURE() << "no save under " << configuration.general.dataName;
            return std::nullopt;
        }
        auto read = state::DatabaseJson::FromText(*text, NewSave());
        EXPECT_TRUE(read.value) << read.error;
        return std::move(read.value);
    }
    // Puts a prepared record in place of the save, for the next start.
    void StoreSave(const state::Database& database) {
        game.reset();
        auto store = engine::PreferenceStore::Open(folder / "preferences.db");
        ASSERT_TRUE(store);
        ASSERT_TRUE(
            store->SetText(configuration.general.dataName, state::DatabaseJson::ToText(database)));
    }

    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    TempFolder folder;
    engine::FakeClock clock{StartTime()};
    engine::RecordingAudio audio;
    economy::Configuration configuration;
    economy::GameProcess process;
    // The language of the next start: "en" or "zh".
    std::string language = "en";
    // The loading screen's time at the next start: 0 (the default) starts without one, as the
    // window program does for scripted runs.
    float loadingSeconds = 0.0f;
    double autosaveSeconds = 30.0;
    // The system's link handler of the next start; none by default.
    std::function<bool(std::string)> openUrl;
    // The system clipboard of the game, as the player copies and pastes.
    std::optional<std::string> clipboard;
    // Set: the clipboard takes nothing, as on a desktop without one.
    bool clipboardRefuses = false;
    // The content the next start reads: the shipped folder unless a test made its own.
    std::filesystem::path contentFolder = KT_DEFAULT_CONTENT_DIR;
    // Set: the balancing file of the next start instead of the shipped one.
    std::filesystem::path balanceFile;
    std::unique_ptr<app::GameScene> game;
};
