#pragma once
// A game whose boosts can be watched: the shipped balancing file, a new save stamped by a fake
// wall clock, a game manager wired to a boost manager with every display it draws, the toast,
// the sound effects on a recording output, the game's string table, and the ad bridge over
// deterministic networks (a 10 s video, rewarded at 6 s). Frames are a quarter second, so a
// countdown second is exactly four frames.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "advertisement/AdsControl.h"
#include "advertisement/FacadeFixture.h"
#include "economy/ConfigurationLoader.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/TimeText.h"
#include "rewards/BoostManager.h"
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
    static constexpr int kItemSlots = 3;

    BoostFixture() {
        run.Hold(scene);
        Ship(facade_test::GbConfig("a", R"("uselocal": true)"));
        test_.Content("localizations/string.txt", ShippedStrings());
        database = state::NewDatabase(configuration, clock_.Now());

        engine::Node& root = scene.Root();
        game = &root.AddChild("GameManager").AddComponent<state::GameManager>();
        game->configuration = &configuration;
        game->database = &database;

        engine::Node& toast = root.AddChild("Toast");
        auto& notification = root.AddChild("Notification").AddComponent<shell::Notification>();
        notification.warningPopup = &toast;
        notification.warning = &toast.AddComponent<engine::Label>();
        toast.Hide();

        auto& sound = root.AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        for (const char* name : {"Popup", "Notification"}) {
            sound.soundtrack.push_back({1.0f, std::make_shared<const engine::AudioClip>(
                                                  *shell::SoundSynth::Effect(name))});
        }

        boosts = &AddBoostManager();
        Wire(*boosts);
        game->boostManager = boosts;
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

    rewards::BoostManager& AddBoostManager() {
        engine::Node& node = scene.Root().AddChild("BoostManager");
        auto& manager = node.AddComponent<rewards::BoostManager>(loop.Tasks(), clock_);
        manager.Awake();
        return manager;
    }

    // Every display, each on a node of its own so a test reads it by name.
    void Wire(rewards::BoostManager& manager) {
        engine::Node& views = scene.Root().AddChild("Views");
        auto label = [&views](const char* name) {
            return &views.AddChild(name).AddComponent<engine::Label>();
        };
        manager.mainScreenRemaining = label("MainRemaining");
        manager.inventoryRemaining = label("InventoryRemaining");
        manager.inventoryEffective = label("InventoryEffective");
        manager.boostDescription = label("Description");
        engine::Node& holder = views.AddChild("Multiplier");
        manager.mainScreenEffectiveHolder = &holder;
        manager.mainScreenEffective = &holder.AddChild("Value").AddComponent<engine::Label>();
        manager.enablePanel = &views.AddChild("Enable");
        manager.disablePanel = &views.AddChild("Disable");
        manager.inventoryEnablePanel = &views.AddChild("InventoryEnable");
        manager.inventoryDisablePanel = &views.AddChild("InventoryDisable");
        manager.boostBorder = &views.AddChild("Border");
        manager.boostVFX = &views.AddChild("Glow");
        manager.targetPopup = &views.AddChild("Popup");
        manager.targetPopup->Hide();
        manager.nextBoostFill = &views.AddChild("NextFill").AddComponent<engine::Picture>();
        manager.currentBoostFill = &views.AddChild("CurrentFill").AddComponent<engine::Picture>();
        for (int i = 0; i < kItemSlots; ++i) {
            engine::Node& slot = views.AddChild("Slot" + std::to_string(i));
            slot.AddChild("Back");
            slot.AddChild("Icon").AddComponent<engine::Picture>("icons/boost", engine::Vec2{1, 1});
            manager.boostItem.push_back(&slot);
        }
        manager.spriteBoost = {{"icons/boost_x2", {40, 40}, 2}, {"icons/boost_x3", {40, 40}, 3}};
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

    engine::Node& View(const std::string& name) { return *scene.Find("/Views/" + name); }
    bool Shown(const std::string& name) { return View(name).IsShownInHierarchy(); }
    std::string TextOf(const std::string& name) {
        return View(name).GetComponent<engine::Label>()->Text();
    }
    std::string Toast() { return scene.Find("/Toast")->GetComponent<engine::Label>()->Text(); }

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
    rewards::BoostManager* boosts = nullptr;
};

}  // namespace rewards_test
