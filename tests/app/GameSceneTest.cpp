/*
 * Starts the whole game scene on a temporary data folder with a fake clock and recording audio,
 * then drives it by button clicks, the back key, background switches and fixed frames. Results are
 * read from the labels on screen, the game's database and the stored preferences. What one launch
 * leaves in the data folder is what the next one finds, so a test plays a restart by launching
 * again and a damaged save by writing to the store between launches.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Declared.h"
#include "app/GameScene.h"
#include "economy/GameUtilities.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"
#include "services/DesktopHost.h"
#include "services/NOLTContext.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveKey = "kitchen_tower_save";

// A game on a data folder of its own, started the way the window program starts it.
class GameSceneTest : public ::testing::Test {
protected:
    // The process id and the test's name keep tests running side by side apart; a folder left by
    // an earlier run under the same name is removed, so each test begins without a save.
    GameSceneTest()
        : dataDir(fs::temp_directory_path() /
                  ("kt-scene-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dataDir);
    }
    ~GameSceneTest() override {
        // The game goes before its folder, so nothing it does while closing meets a folder already
        // removed.
        game.reset();
        fs::remove_all(dataDir);
    }

    app::GameScene& Launch(std::string language = "en") {
        // Without this the assignment below would build the new game while the old one still
        // lives, and both would work on one data folder.
        game.reset();
        app::GameOptions options{engine::Paths(KT_DEFAULT_CONTENT_DIR, dataDir), language};
        options.setClipboard = [this](std::string text) {
            clipboard = std::move(text);
            return true;
        };
        game = std::make_unique<app::GameScene>(options, clock, audio);
        // A failed start is recorded but doesn't end the test, and the game is returned all the
        // same.
        EXPECT_TRUE(game->Start()) << game->Error();
        return *game;
    }

    // Call it while no game is running on the folder. The store is local, so it is let go on
    // return, before the launch reads the text. A failed ASSERT leaves only this helper; the test
    // itself goes on.
    void StoreBeforeLaunch(const std::string& key, const std::string& text) {
        fs::create_directories(dataDir);
        auto store = engine::PreferenceStore::Open(dataDir / "preferences.db");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetText(key, text));
    }

    // The path must lead to a node with a label. A missing node fails the test and reads as an
    // empty text.
    std::string TextAt(const std::string& path) {
        engine::Node* node = game->Scene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<engine::Label>()->Text() : "";
    }

    // A missing node fails the test as well as counting as hidden, so a mistyped path can't pass
    // an expectation that something is not shown.
    bool Shown(const std::string& path) {
        engine::Node* node = game->Scene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node && node->IsShownInHierarchy();
    }

    void Click(const std::string& path) {
        engine::Node* node = game->Scene().Find(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_TRUE(node->GetComponent<engine::Button>()->Click()) << path;
    }

    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    fs::path dataDir;
    engine::FakeClock clock{std::chrono::system_clock::now()};
    engine::RecordingAudio audio;
    std::string clipboard;
    // Declared last so that it would be destroyed before the clock and audio it was built with.
    std::unique_ptr<app::GameScene> game;
};

TEST_F(GameSceneTest, ANewGameShowsItsCurrenciesAndIdleIncome) {
    app::GameScene& scene = Launch();
    // The expected amounts come from the database, so a change to the starting money doesn't break
    // the test.
    const auto& database = scene.Data().database;
    EXPECT_EQ(scene.LoadReport().outcome, state::DataManager::LoadOutcome::NewSave);
    EXPECT_EQ(TextAt(Declared("HUD", "Cash/Value")),
              economy::GameUtilities::Currencies::Convert(database.cash));
    EXPECT_EQ(TextAt(Declared("HUD", "Diamond/Value")), std::to_string(database.diamond));
    EXPECT_EQ(TextAt(Declared("HUD", "Idle/Value")), "0/s");
    EXPECT_EQ(TextAt(Declared("HUD", "Cash/Title")), "Cash");
    EXPECT_FALSE(Shown(Declared("Toast"))) << "a first start has nothing to tell";
    EXPECT_EQ(audio.MusicStarts(), 1);
}

TEST_F(GameSceneTest, TextsFollowTheLanguageSetting) {
    Launch("zh");
    EXPECT_EQ(TextAt(Declared("HUD", "Cash/Title")), "现金");
    EXPECT_EQ(TextAt(Declared("HUD", "Diamond/Title")), "钻石");
    Click(Declared("BottomBar", "Settings"));
    EXPECT_EQ(TextAt(Declared("Settings", "Window/Title")), "设置");
    EXPECT_EQ(TextAt(Declared("Settings", "Window/Music/Status")), "音乐: 开");
}

TEST_F(GameSceneTest, DamagedSavesStartTheGameAndSayWhatHappened) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text is unreadable in its own way: 1e400 is beyond the largest double, about 1.8e308,
    // and in the last case byte C3 opens a two-byte character that 28 cannot complete. The zero
    // bytes need the counted constructor, since a plain literal would end at the first one.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", R"({"cash": 12, "diamond": 3, "restaurant": [{"idle)"},
        {"zero bytes", std::string(20 * 1024, '\0')},
        {"wrong type", R"({"cash": "lots"})"},
        {"null number", R"({"cash": null})"},
        {"too large", R"({"cash": 1e400})"},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
        {"invalid UTF-8", "{\"nonConsume\": [\"\xC3\x28\"]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();
        // Clears what the case before left behind; a previous generation found here would be
        // restored instead of starting over.
        fs::remove_all(dataDir);
        StoreBeforeLaunch(kSaveKey, c.text);

        Launch();
        EXPECT_EQ(game->LoadReport().outcome, state::DataManager::LoadOutcome::StartedOverDamaged);
        EXPECT_TRUE(Shown(Declared("Toast")));
        EXPECT_EQ(TextAt(Declared("Toast", "Text")),
                  "Your save was damaged and could not be restored. A new game has begun.");
        game->Quit();
        // Read after the quit, so the kept text must also have outlived the new game's own
        // closing.
        auto store = engine::PreferenceStore::Open(dataDir / "preferences.db");
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetText(game->LoadReport().keptAsideKey), c.text)
            << "the damaged text is kept as it was";
    }
}

TEST_F(GameSceneTest, ADamagedSaveBringsBackThePreviousGeneration) {
    Launch();
    game->Data().database.diamond = 321;
    game->Quit();
    Launch();  // the save with 321 diamonds becomes the previous generation at this save
    game->Data().database.diamond = 654;
    game->Quit();
    game.reset();
    // Overwrites the save with 654 diamonds by JSON cut off inside a value, so the load has to
    // fall back to the 321 stored one generation earlier.
    StoreBeforeLaunch(kSaveKey, "{\"cash\": tru");

    Launch();
    EXPECT_EQ(game->LoadReport().outcome, state::DataManager::LoadOutcome::RestoredPrevious);
    EXPECT_EQ(TextAt(Declared("HUD", "Diamond/Value")), "321");
    EXPECT_EQ(TextAt(Declared("Toast", "Text")),
              "Your last save was damaged. The game before it has been restored.");
}

TEST_F(GameSceneTest, TheSoundSwitchOutlivesARestart) {
    Launch();
    Click(Declared("BottomBar", "Settings"));
    EXPECT_TRUE(Shown(Declared("Settings")));
    Click(Declared("Settings", "Window/Sound/Switch"));
    EXPECT_EQ(TextAt(Declared("Settings", "Window/Sound/Status")), "Sound: Off");
    game->BackKey();
    EXPECT_FALSE(Shown(Declared("Settings"))) << "Escape closes the popup first";
    EXPECT_FALSE(game->QuitRequested());
    game->BackKey();
    EXPECT_TRUE(game->QuitRequested()) << "then quits from the bare main screen";

    Launch();
    // The stored flag means muted: true goes with the silenced channel and the text "Off".
    EXPECT_TRUE(game->Data().database.soundSetting.sound);
    EXPECT_TRUE(audio.IsMuted(engine::AudioChannel::Effects));
    // The popup hasn't been opened since the restart; its label already carries the stored
    // setting.
    EXPECT_EQ(TextAt(Declared("Settings", "Window/Sound/Status")), "Sound: Off");
}

TEST_F(GameSceneTest, TheBackgroundSavesAndStopsGameTime) {
    Launch();
    game->Loop().RunFixedFrames(10);
    // Moves the clock away from the launch, so the time found in the save can only come from the
    // switch.
    clock.Advance(std::chrono::seconds(90));
    game->SendToBackground();
    const double before = game->Loop().Time().Now();
    game->Loop().RunFixedFrames(600);
    EXPECT_EQ(game->Loop().Time().Now(), before);

    // A second store on the same file while the game still runs: the save must be written by the
    // time SendToBackground returns.
    auto store = engine::PreferenceStore::Open(dataDir / "preferences.db");
    ASSERT_TRUE(store);
    const auto saved = store->GetText(kSaveKey);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find(engine::TimeText::Format(clock.Now())), std::string::npos)
        << "the stored time is the time of the switch";

    // With the clock moved on, a save made on return would carry another time and differ from the
    // stored text.
    clock.Advance(std::chrono::seconds(30));
    game->ReturnToForeground();
    EXPECT_EQ(store->GetText(kSaveKey), saved) << "coming back writes nothing";
    game->Loop().RunFixedFrames(1);
    EXPECT_GT(game->Loop().Time().Now(), before);
}

TEST_F(GameSceneTest, TheHostSharesThroughTheClipboardAndSaysSo) {
    Launch();
    // Takes the bridge the running game has put into the current context, so the call travels the
    // game's own way down to the clipboard function given in Launch.
    Nolt::HostBridge* host = Nolt::NOLTContext::Current().host;
    ASSERT_NE(host, nullptr);
    host->CallStatic(Nolt::DesktopHost::kClassName, "shareString",
                     {Nolt::HostArgument::Null(), "Kitchen Tower", "Come and cook!"});
    EXPECT_EQ(clipboard, "Kitchen Tower\nCome and cook!");
    EXPECT_TRUE(Shown(Declared("Toast")));
    EXPECT_EQ(TextAt(Declared("Toast", "Text")), "Copied! Paste it anywhere to share.");
}

TEST_F(GameSceneTest, TheLoadingScreenShowsItsTimeThenGivesWayToTheGame) {
    // Built by hand because Launch leaves the loading time at its default.
    app::GameOptions options{engine::Paths(KT_DEFAULT_CONTENT_DIR, dataDir), "en"};
    options.loadingSeconds = 1.0f;
    game = std::make_unique<app::GameScene>(options, clock, audio);
    ASSERT_TRUE(game->Start()) << game->Error();
    // With steps of 1/60 s, 30 frames are 0.5 s of the one second, hence 50%; 40 more make 70
    // frames, about 1.17 s, which is past its end.
    game->Loop().Time().SetFixedStep(1.0 / 60.0);
    EXPECT_TRUE(Shown(Declared("Loading")));
    EXPECT_EQ(TextAt(Declared("Loading", "Title")), "Kitchen Tower");
    EXPECT_EQ(TextAt(Declared("Loading", "Progress")), "0%");

    game->Loop().RunFixedFrames(30);
    EXPECT_EQ(TextAt(Declared("Loading", "Progress")), "50%");
    game->Loop().RunFixedFrames(40);
    // Looks the node up directly because the loading screen is expected to be gone from the scene,
    // and Shown would report a missing node as a failure.
    EXPECT_EQ(game->Scene().Find(Declared("Loading")), nullptr) << "the game has taken over";
}

TEST_F(GameSceneTest, ABrokenBalancingFileStopsTheStartWithItsMessage) {
    const fs::path content = dataDir / "content";
    fs::create_directories(content);
    // A full copy of the content with one file replaced, so the balancing is the only thing that
    // can stop the start. It lies inside the data folder and is removed with it.
    fs::copy(KT_DEFAULT_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "balance.json") << R"({"general": {}})";

    app::GameOptions options{engine::Paths(content, dataDir / "data"), "en"};
    app::GameScene broken(options, clock, audio);
    EXPECT_FALSE(broken.Start());
    // Only part of the message is compared, which leaves the text around it free to change.
    EXPECT_NE(broken.Error().find("general: the field \"dataName\" is missing"), std::string::npos)
        << broken.Error();
}

}  // namespace
