#pragma once
// A game whose boosts can be watched: the shipped balancing file, a new save stamped by a fake
// wall clock, a game manager wired to the boost manager, the boost button of the bottom bar,
// the boost popup and the inventory as the game's own views build them from their screen
// files, the toast and the confirmation dialog, the sound effects on a recording output, the game's
// string table, and the ad bridge over deterministic networks (a 10 s video, rewarded at 6 s).
// Frames are a quarter second, so a countdown second is exactly four frames.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NoticeScreens.h"
#include "advertisement/AdsControl.h"
#include "advertisement/FacadeFixture.h"
#include "app/BoostView.h"
#include "app/BottomBarView.h"
#include "app/Screens.h"
#include "economy/ConfigurationLoader.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/TimeText.h"
#include "localization/MainScreenString.h"
#include "rewards/BoostManager.h"
#include "rewards/Inventory.h"
#include "shell/Notification.h"
#include "shell/SoundManager.h"
#include "shell/SoundSynth.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace rewards_test {

inline economy::Configuration ShippedConfiguration() {
    auto loaded = economy::ConfigurationLoader::LoadFile(KT_DEFAULT_CONTENT_DIR "/balance.json");
    EXPECT_TRUE(loaded.value) << loaded.error;
    return loaded.value.value_or(economy::Configuration{});
}

inline std::string ShippedStrings() {
    std::ifstream in(KT_DEFAULT_CONTENT_DIR "/localizations/string.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BoostFixture : public facade_test::FacadeFixture {
protected:
    BoostFixture() {
        run.Hold(scene);
        Ship(facade_test::GbConfig("a", R"("uselocal": true)"));
        test_.Content("localizations/string.txt", ShippedStrings());
        database = state::NewDatabase(configuration, clock_.Now());

        engine::Node& root = scene.Root();
        game = &root.AddChild("GameManager").AddComponent<state::GameManager>();
        game->configuration = &configuration;
        game->database = &database;

        auto& notification = root.AddChild("Notification").AddComponent<shell::Notification>();
        notices.emplace(screens, root, root, notification);

        auto& sound = root.AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        for (const char* name : {"Popup", "Notification"}) {
            sound.soundtrack.push_back({1.0f, std::make_shared<const engine::AudioClip>(
                                                  *shell::SoundSynth::Effect(name))});
        }

        engine::Node& bar = screens.Build("BottomBar", root);
        auto& mainScreen =
            root.AddChild("MainScreen").AddComponent<localization::MainScreenString>();
        const app::BoostView::Parts parts =
            app::BoostView::Build(screens, scene, loop.Tasks(), clock_, configuration);
        app::BottomBarView::Bind(screens, bar,
                                 {.boosts = parts.boostManager, .mainScreen = &mainScreen});
        boosts = parts.boostManager;
        inventory = parts.inventory;
        EXPECT_EQ(screens.Error(), "");
    }

    // The scene's components go while the record, the sound output and the networks they
    // point at still exist.
    ~BoostFixture() override {
        while (engine::Node* child = scene.Root().Child(0)) {
            scene.Destroy(*child);
        }
        scene.FlushDestroyed();
        run.Forget<engine::Scene>();
    }

    // Starts the game the way the scene does: the hub builds, then the boosts catch up.
    void StartGame() { game->Start(); }

    // The bridge over these network settings, woken as the game wakes it.
    advertisement::AdsControl& WakeAds(
        networks_test::NetworkSettings settings = networks_test::TestSettings()) {
        run_.reset();
        run.Forget<Nolt::advertisement::networks::AdNetworks>();
        networks.reset();
        Start(std::move(settings));
        run_ = std::make_unique<Run>(clock_);
        auto& ads = scene.Root()
                        .AddChild("AdsControl")
                        .AddComponent<advertisement::AdsControl>(loop.Tasks());
        ads.Awake();
        return ads;
    }

    std::string TimeText(std::chrono::seconds fromNow) const {
        return engine::TimeText::Format(clock_.Now() + fromNow);
    }

    state::Restaurant& Current() { return database.restaurant[0]; }
    state::BoostData& Saved() { return Current().boost; }

    static bool Shown(const engine::Node* node) { return node->IsShown(); }
    static std::string TextOf(const engine::Label* label) { return label->Text(); }
    // The icon of the inventory's `index`th running boost.
    engine::Picture& RunningIcon(std::size_t index) {
        return *boosts->boostItem.at(index)->Find("Icon")->GetComponent<engine::Picture>();
    }
    // The picture the boost manager gives a running boost of that multiplier.
    const rewards::BoostManager::SpriteBoost& IconFor(int32_t effective) const {
        for (const auto& entry : boosts->spriteBoost) {
            if (entry.effective == effective) {
                return entry;
            }
        }
        ADD_FAILURE() << "no icon for x" << effective;
        return boosts->spriteBoost.at(0);
    }
    std::string Toast() const { return notices->Toast(); }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& played : audio.Effects()) {
            names.push_back(played.name);
        }
        return names;
    }

    economy::Configuration configuration = ShippedConfiguration();
    state::Database database;
    engine::RecordingAudio audio;
    state::GameManager* game = nullptr;
    app::Screens screens{std::string(KT_DEFAULT_CONTENT_DIR) + "/screens"};
    rewards::BoostManager* boosts = nullptr;
    rewards::Inventory* inventory = nullptr;
    std::optional<NoticeScreens> notices;
};

}  // namespace rewards_test
