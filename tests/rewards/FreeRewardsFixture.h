#pragma once
// A small headless game for the offline earnings and the free-diamonds panel: a scene with
// the hub on a save record of its own, the toast and dialog, the sounds recorded, the shipped
// balancing file and screen files, a fake wall clock, a real web client polled by the loop,
// and a rewarded video the test finishes by hand.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "NoticeScreens.h"
#include "TempFolder.h"
#include "app/OfflinePopupView.h"
#include "app/Screens.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/TimeText.h"
#include "engine/WebClient.h"
#include "rewards/OfflinePopup.h"
#include "rewards/RewardedVideo.h"
#include "services/NOLTContext.h"
#include "shell/Notification.h"
#include "shell/SoundManager.h"
#include "shell/SoundSynth.h"
#include "state/Database.h"
#include "state/GameManager.h"

// Requests are kept until the test says how the video ended, as the ad bridge does.
struct HandVideo {
    bool ready = true;
    std::vector<rewards::RewardedVideo::Played> pending;

    rewards::RewardedVideo Wire() {
        rewards::RewardedVideo video;
        video.available = [this] { return ready; };
        video.play = [this](rewards::RewardedVideo::Played played) {
            pending.push_back(std::move(played));
        };
        return video;
    }
    // Ends the oldest request; false when none is pending.
    bool Finish(bool rewarded) {
        if (pending.empty()) {
            return false;
        }
        auto played = std::move(pending.front());
        pending.erase(pending.begin());
        played(rewarded);
        return true;
    }
};

class FreeRewardsFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    FreeRewardsFixture() {
        auto loaded =
            economy::ConfigurationLoader::LoadFile(KT_DEFAULT_CONTENT_DIR "/balance.json");
        EXPECT_TRUE(loaded.value) << loaded.error;
        if (loaded.value) {
            config = *loaded.value;
        }
        Nolt::NOLTLocalization::setLanguage("en");
        loop.SetWebClient(&web);
        database = state::NewDatabase(config, clock.Now());

        engine::Node& systems = scene.Root().AddChild("Systems");
        auto& game = systems.AddChild("GameManager").AddComponent<state::GameManager>();
        game.configuration = &config;
        game.database = &database;
        game.kitchenContent = &systems.AddChild("Kitchens");

        auto& notification = systems.AddChild("Notification").AddComponent<shell::Notification>();
        notices_.emplace(screens, scene.Root(), scene.Root(), notification);
        notification.Awake();

        auto& sound = systems.AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        for (engine::AudioClip& clip : shell::SoundSynth::Effects()) {
            sound.soundtrack.push_back(
                {1.0f, std::make_shared<const engine::AudioClip>(std::move(clip))});
        }
    }

    // The game's offline-earnings popup, on this save record and balancing.
    rewards::OfflinePopup& BuildOfflinePopup() {
        auto& popup =
            app::OfflinePopupView::Build(screens, screens.Build("Popups", scene.Root()), clock);
        EXPECT_EQ(screens.Error(), "");
        popup.config = &config;
        popup.database = &database;
        return popup;
    }

    // A local time text as a wall time; the test fails on a text that does not read.
    static engine::WallTime At(const std::string& text) {
        const std::optional<engine::WallTime> time = engine::TimeText::Parse(text);
        EXPECT_TRUE(time) << text;
        return time.value_or(engine::WallTime{});
    }
    static int64_t EpochSeconds(const std::string& text) {
        return std::chrono::duration_cast<std::chrono::seconds>(At(text).time_since_epoch())
            .count();
    }

    void Frames(int count) { loop.RunFixedFrames(static_cast<uint64_t>(count)); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // Frame by frame, letting real time pass for the loopback server, until `done` or a few
    // seconds of real time are over; whether it came.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::string Toast() const { return notices_->Toast(); }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& played : audio.Effects()) {
            names.push_back(played.name);
        }
        return names;
    }
    // Warning lines of the log, newest last.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        for (const auto& line : quiet.Recent()) {
            if (line.level != engine::Log::Level::Info) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    engine::Log quiet{engine::Log::Echo::Quiet};
    TempFolder folder{"kt-rewards"};
    Nolt::NOLTContext context{engine::Paths(KT_DEFAULT_CONTENT_DIR, folder.Path()), nullptr};
    economy::Configuration config;
    engine::FakeClock clock{At("2024-04-01 12:00:00")};
    engine::RecordingAudio audio;
    // For the tests that need a server; it goes after the client, whose kept-alive
    // connections would otherwise hold its stop up.
    LoopbackServer server;
    engine::WebClient web;
    // The loop only keeps a reference to the scene, and must outlive the tasks of its
    // components.
    engine::GameLoop loop{scene};
    engine::Scene scene;
    engine::RunContext run{quiet, context, context.localization, scene};
    state::Database database;
    HandVideo video;
    app::Screens screens{KT_DEFAULT_CONTENT_DIR "/screens"};
    std::optional<NoticeScreens> notices_;
};
