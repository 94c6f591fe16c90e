#pragma once
// A headless game whose ads come from deterministic networks and play in the overlay, as in
// the window, so a test steps frames and taps the overlay the way a player would.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "TempFolder.h"
#include "app/GameScene.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"

class AdGameFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit AdGameFixture(std::string_view folderPrefix) : folder(folderPrefix) {}

    // A new game on the fixture's folder; headless ads end by themselves, without the overlay.
    void LaunchGame(bool headlessAds = false) {
        game.reset();
        app::GameOptions options{engine::Paths(KT_DEFAULT_CONTENT_DIR, folder.Path()), "en"};
        options.adSeed = 7;
        options.headlessAds = headlessAds;
        game = std::make_unique<app::GameScene>(options, clock, audio);
        ASSERT_TRUE(game->Start()) << game->Error();
    }

    void Play(double seconds) {
        game->Loop().RunFixedFrames(static_cast<uint64_t>(std::ceil(seconds / kFrame - 1e-6)));
    }

    // Frame by frame until `done`, for at most `seconds`; whether it came.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        for (double played = 0.0; played < seconds; played += kFrame) {
            if (done()) {
                return true;
            }
            game->Loop().RunFixedFrames(1);
        }
        return done();
    }

    engine::Node& At(const std::string& path) {
        engine::Node* node = game->Scene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? *node : game->Scene().Root();
    }
    bool Shown(const std::string& path) { return At(path).IsShownInHierarchy(); }
    std::string TextAt(const std::string& path) {
        const auto* label = At(path).GetComponent<engine::Label>();
        return label ? label->Text() : "(no label)";
    }
    // As the player's tap does: nothing when the button is hidden.
    bool Click(const std::string& path) {
        auto* button = At(path).GetComponent<engine::Button>();
        return button && button->Click();
    }

    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    TempFolder folder;
    engine::FakeClock clock{std::chrono::system_clock::now()};
    engine::RecordingAudio audio;
    std::unique_ptr<app::GameScene> game;
};
