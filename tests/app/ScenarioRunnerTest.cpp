/*
 * Runs scripts of player actions against a live game and checks both the outcome and the cost in
 * frames, taps and launches. A script is parsed into steps, and ScenarioRunner carries them out
 * through callbacks from the fixture, which step the game, relaunch it on the same data folder,
 * move a fake clock and send pointer events. The fixture's counters keep adding up over several
 * runs in one test, so a test that needs a fresh frame count zeroes it first. The last tests turn
 * to the listing of the screen's nodes and feed it back in as a script.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Declared.h"
#include "app/GameScene.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/ScenePaths.h"
#include "economy/GameUtilities.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/InputRouter.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"

namespace {

namespace fs = std::filesystem;
using app::ScenarioRunner;
using app::ScenarioScript;

// One frame is a sixtieth of a second, so "wait 1" should cost 60 frames and "wait 0.5" should
// cost 30.
constexpr double kFrameSeconds = 1.0 / 60.0;

// A headless game on a data folder of its own, run by scripts the way the program runs them.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    // The process id and the test name together keep tests that run at the same time out of each
    // other's folders. The folder is still emptied first, as an earlier process may have had the
    // same id.
    ScenarioRunnerTest()
        : dataDir(fs::temp_directory_path() /
                  ("kt-scenario-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dataDir);
        Launch();
    }
    ~ScenarioRunnerTest() override {
        // The game is destroyed while its data folder still exists; only then is the folder
        // deleted.
        game.reset();
        fs::remove_all(dataDir);
    }

    // Returns an empty string on success and the game's error otherwise, which the restart
    // callback passes on to the runner. The data folder is left as it is, so a relaunched game
    // finds what the previous one saved.
    std::string Launch() {
        game.reset();  // one running game at a time: the old one goes first
        app::GameOptions options{engine::Paths(KT_DEFAULT_CONTENT_DIR, dataDir), "en"};
        game = std::make_unique<app::GameScene>(options, clock, audio);
        if (!game->Start()) {
            return game->Error();
        }
        // The step belongs to the game's own loop, so it has to be set again for each new game.
        game->Loop().Time().SetFixedStep(kFrameSeconds);
        ++launches;
        return {};
    }

    // The callbacks are matched by position: the current game, restart, one frame, clock shift,
    // tap. The first looks the game up on each call, because a restart replaces the object and a
    // kept reference would dangle. They capture the fixture, so a runner must not outlive it.
    ScenarioRunner::Host Host() {
        return {
            [this]() -> app::GameScene& { return *game; },
            [this] {
                game->Quit();
                return Launch();
            },
            [this] {
                game->Step(kFrameSeconds);
                ++frames;
            },
            [this](double seconds) { clock.Advance(std::chrono::duration<double>(seconds)); },
            [this](engine::Vec2 point) {
                // The router is built for each tap from the current scene's root, since a restart
                // brings a new scene. Down and up at the same point make the tap.
                engine::InputRouter router(game->Scene().Root());
                router.Handle(engine::PointerEvent::Down(point));
                router.Handle(engine::PointerEvent::Up(point));
                ++taps;
            },
        };
    }

    ScenarioRunner::RunResult Run(std::string_view script) {
        const auto parsed = ScenarioScript::Parse(script);
        // A fatal assertion can't be used in a function that returns a value, so a parse error is
        // recorded here and the run goes on with the steps there are.
        EXPECT_TRUE(parsed.Ok()) << parsed.error;
        return ScenarioRunner(Host()).Run(parsed.steps);
    }

    // The stored flag is true when the sound is off, the reverse of what its name suggests.
    bool SoundOff() const { return game->Data().database.soundSetting.sound; }

    // The order of the fields matters: the context is built on the log and the clock on the start
    // time. The game comes after everything it is given, so it would also be destroyed before
    // them.
    engine::Log quiet{engine::Log::Echo::Quiet};
    engine::RunContext run{quiet};
    fs::path dataDir;
    const engine::WallTime start = std::chrono::system_clock::now();
    engine::FakeClock clock{start};
    engine::RecordingAudio audio;
    std::unique_ptr<app::GameScene> game;
    int launches = 0;
    int frames = 0;
    int taps = 0;
};

// The scripts below and the end-to-end run's name their nodes as a player's script does, by
// path; these are the paths the screen files declare, so a renamed node shows here first.
TEST(ScenarioScriptPathsTest, AreTheDeclaredOnes) {
    const std::pair<std::string, std::string> written[] = {
        {"/BottomBar/Settings", Declared("BottomBar", "Settings")},
        {"/HUD", Declared("HUD")},
        {"/HUD/Cash", Declared("HUD", "Cash")},
        {"/HUD/Cash/Title", Declared("HUD", "Cash/Title")},
        {"/HUD/Cash/Value", Declared("HUD", "Cash/Value")},
        {"/Popups", Declared("Popups")},
        {"/Popups/Settings", Declared("Settings")},
        {"/Popups/Settings/Window/Title", Declared("Settings", "Window/Title")},
        {"/Popups/Settings/Window/Sound/Status", Declared("Settings", "Window/Sound/Status")},
        {"/Popups/Settings/Window/Sound/Switch", Declared("Settings", "Window/Sound/Switch")},
        {"/Popups/Settings/Window/About", Declared("Settings", "Window/About")},
        {"/Popups/About/Window/Privacy", Declared("About", "Window/Privacy")},
        {"/Toast", Declared("Toast")},
    };
    for (const auto& [path, declared] : written) {
        EXPECT_EQ(path, declared);
    }
}

TEST_F(ScenarioRunnerTest, PlaysTheSoundSwitchThroughARestartAndAnHourAway) {
    const auto parsed =
        ScenarioScript::Read(fs::path(KT_FIXTURES_DIR) / "scenarios/sound-switch.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;

    const auto result = ScenarioRunner(Host()).Run(parsed.steps);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.line, 0);
    // One launch comes from the fixture's constructor and the other from the script.
    EXPECT_EQ(launches, 2) << "the restart started a new game";
    EXPECT_TRUE(SoundOff());
    EXPECT_TRUE(audio.IsMuted(engine::AudioChannel::Effects));
    // The frame callback does not touch the fake clock, so the whole hour comes from the script.
    EXPECT_EQ(clock.Now() - start, std::chrono::hours(1));

    auto store = engine::PreferenceStore::Open(dataDir / "preferences.db");
    ASSERT_TRUE(store);
    const auto saved = store->GetText("kitchen_tower_save");
    ASSERT_TRUE(saved);
    // The save is searched for the current time as text, which works because the clock has not
    // moved since the save was made.
    EXPECT_NE(saved->find(engine::TimeText::Format(clock.Now())), std::string::npos)
        << "the background saved at the moved clock";
}

TEST_F(ScenarioRunnerTest, FramesAndWaitsFollowGameTime) {
    const double before = game->Loop().Time().Now();
    auto result = Run("frames 5\nwait 1\n");
    ASSERT_TRUE(result.ok) << result.message;
    // Five frames plus one second at 60 frames a second make 65.
    EXPECT_EQ(frames, 65);
    // Adding a sixtieth 65 times gathers rounding error, hence the tolerance. The paused check
    // below compares exactly, because nothing is added there.
    EXPECT_NEAR(game->Loop().Time().Now() - before, 65 * kFrameSeconds, 1e-9);

    // In the background game time stands still, yet a wait still ends.
    frames = 0;
    const double paused = game->Loop().Time().Now();
    // The closing "wait 0" must cost no frame: a frame after the return to the foreground would
    // make the count 31 and move game time on.
    result = Run("background\nwait 0.5\nforeground\nwait 0\n");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(game->Loop().Time().Now(), paused);

    // A click and a key press each get the frame that shows their effect.
    frames = 0;
    // The click and the back key account for the two frames; the expectation runs without one.
    result = Run("click /BottomBar/Settings\nback\nexpect-hidden /Popups/Settings\n");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(frames, 2);
}

TEST_F(ScenarioRunnerTest, TapsReachWhatIsDrawnAtThePoint) {
    // The settings button, the sound switch and the close button where the layout puts them;
    // the cash counter is no button, and the open popup's shade covers the bottom bar.
    const auto result =
        Run("tap 100 60\n"
            "expect-hidden /Popups/Settings\n"
            "tap 56 904\n"
            "expect-shown /Popups/Settings\n"
            "tap 420 309\n"
            "expect-text /Popups/Settings/Window/Sound/Status Sound: Off\n"
            "tap 56 904\n"
            "tap 270 640\n"
            "expect-shown /Popups/Settings\n"
            "tap 476 134\n"
            "expect-hidden /Popups/Settings\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(SoundOff());
    // The script taps the cash counter, the settings button, the sound switch, the settings
    // button's place again, a point inside the open popup and the close button. The expectations
    // between them add neither taps nor frames.
    EXPECT_EQ(taps, 6);
    EXPECT_EQ(frames, 6) << "each tap gets the frame that shows its effect";
    const auto& effects = audio.Effects();
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                            [](const auto& played) { return played.name == "Popup"; }),
              1)
        << "the settings button opened the popup once; the shade kept the second tap";
}

TEST_F(ScenarioRunnerTest, CopesWithTheClockSetBack) {
    // The clock goes back a day and then an hour, 86400 + 3600 seconds, which gives the 25 hours
    // checked below. It belongs to the fixture, so the restart does not reset it, and the new game
    // starts on a date before the fixture's start time.
    const auto result =
        Run("clock -86400\nbackground\nforeground\nwait 2\n"
            "restart\nclock -3600\nwait 1\nexpect-shown /HUD\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(clock.Now() - start, -std::chrono::hours(25));
}

TEST_F(ScenarioRunnerTest, AfterTheGameQuitsOnlyARestartMayFollow) {
    struct Case {
        const char* what;
        const char* script;
        // The line the run should stop at, or 0 where the script should succeed; the check on the
        // result derives success from it.
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"quit", "quit\nframes 100\n", 2,
         "line 2: frames 100: the game quit at line 1; only a restart can follow"},
        {"Escape on the bare main screen", "frames 1\nback\nexpect-shown /HUD\nframes 100\n", 3,
         "line 3: expect-shown /HUD: the game quit at line 2; only a restart can follow"},
        {"restart", "quit\nrestart\nexpect-shown /HUD\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a game that has quit, so each case starts its own.
        ASSERT_EQ(Launch(), "");
        frames = 0;
        const auto result = Run(c.script);
        EXPECT_EQ(result.ok, c.line == 0);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.message, c.message);
        EXPECT_LT(frames, 100) << "a quit game runs no more frames";
    }
}

TEST_F(ScenarioRunnerTest, AFailedLineStopsTheRunAndSaysWhatWasFound) {
    struct Case {
        const char* what;
        // Changes the fresh scene before the script runs, for states that a script line alone does
        // not set up.
        std::function<void(app::GameScene&)> prepare;
        const char* script;
        int line;
        const char* message;
    };
    const auto none = [](app::GameScene&) {};
    // Each message repeats the failed line and then says what was found. For a wrong path it names
    // the deepest node that exists and the missing child; for a hidden node it names the ancestor
    // that hides it, or none when the node itself is hidden.
    const Case cases[] = {
        {"unknown path", none, "frames 1\nclick /BottomBar/Setings\n", 2,
         "line 2: click /BottomBar/Setings: no node has this path (/BottomBar has no child "
         "\"Setings\")"},
        {"unknown first step", none, "expect-text /Hud/Cash/Value 0\n", 1,
         "line 1: expect-text /Hud/Cash/Value 0: no node has this path (/ has no child "
         "\"Hud\")"},
        {"hidden button", none, "click /Popups/Settings/Window/Sound/Switch\n", 1,
         "line 1: click /Popups/Settings/Window/Sound/Switch: the node is hidden (by "
         "/Popups/Settings)"},
        {"no button", none, "click /HUD/Cash/Value\n", 1,
         "line 1: click /HUD/Cash/Value: the node has no button"},
        {"button not interactable",
         [](app::GameScene& scene) {
             // The button is disabled only in this case's scene; the next launch builds another
             // one.
             scene.Scene()
                 .Find(Declared("BottomBar", "Settings"))
                 ->GetComponent<engine::Button>()
                 ->interactable = false;
         },
         "click /BottomBar/Settings\n", 1,
         "line 1: click /BottomBar/Settings: the button is not interactable"},
        {"wrong text", none,
         "click /BottomBar/Settings\n"
         "expect-text /Popups/Settings/Window/Sound/Status Sound: Off\n",
         2,
         "line 2: expect-text /Popups/Settings/Window/Sound/Status Sound: Off: expected "
         "\"Sound: Off\", found \"Sound: On\""},
        {"no label", none, "expect-text /HUD Cash\n", 1,
         "line 1: expect-text /HUD Cash: the node has no label"},
        {"hidden node", none, "expect-shown /Popups/Settings/Window/Title\n", 1,
         "line 1: expect-shown /Popups/Settings/Window/Title: the node is hidden (by "
         "/Popups/Settings)"},
        {"hidden by itself", none, "expect-shown /Toast\n", 1,
         "line 1: expect-shown /Toast: the node is hidden"},
        {"shown node", none, "expect-hidden /HUD/Cash\n", 1,
         "line 1: expect-hidden /HUD/Cash: the node is shown"},
        {"missing node expected hidden", none, "expect-hidden /Popups/Gallery\n", 1,
         "line 1: expect-hidden /Popups/Gallery: no node has this path (/Popups has no child "
         "\"Gallery\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Launch(), "");
        c.prepare(*game);
        frames = 0;
        // Lines after the failure would switch the sound off and run many frames.
        const auto result = Run(std::string(c.script) +
                                "click /BottomBar/Settings\n"
                                "click /Popups/Settings/Window/Sound/Switch\n"
                                "frames 100\n");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.message, c.message);
        // The added lines would open the settings and flip the switch, so the untouched setting
        // shows that the run ended at the failure.
        EXPECT_FALSE(SoundOff()) << "no later line ran";
        EXPECT_LT(frames, 100);
    }
}

TEST_F(ScenarioRunnerTest, ListsWhatTheScreenOffersToClickAndRead) {
    const std::string cash =
        economy::GameUtilities::Currencies::Convert(game->Data().database.cash);
    // The leading newline lets the searches below match whole lines, the first one included.
    std::string listing = "\n" + app::ScenePaths::Format(app::ScenePaths::List(game->Scene()));
    EXPECT_NE(listing.find("\nclick /BottomBar/Settings\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\ntext /HUD/Cash/Value = " + cash + "\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("\ntext /HUD/Cash/Title = Cash\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find(Declared("Popups")), std::string::npos)
        << "a closed popup offers nothing";
    // The searches above have already proved both entries present, so neither position can be the
    // not-found value, and the comparison really is about order.
    EXPECT_LT(listing.find(Declared("HUD", "Cash/Value")),
              listing.find(Declared("BottomBar", "Settings")))
        << "tree order";

    // What cannot be clicked by its path is listed as a comment.
    engine::Node& bar = *game->Scene().Find(Declared("BottomBar"));
    // The bar now has two children of one name. Lookup by name gives the earlier, so the next line
    // disables the original button and leaves the added one interactable. Each of the two reasons
    // expected in the listing therefore belongs to a different button.
    bar.AddChild("Settings").AddComponent<engine::Button>([] {});
    bar.Find("Settings")->GetComponent<engine::Button>()->interactable = false;
    // The click fails on the disabled button, which confirms that the path leads to the first
    // sibling and not to the added one.
    ASSERT_TRUE(Run("click /BottomBar/Settings\n").message.find("not interactable") !=
                std::string::npos);
    listing = "\n" + app::ScenePaths::Format(app::ScenePaths::List(game->Scene()));
    EXPECT_NE(listing.find("\n# click /BottomBar/Settings  (not interactable)\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("\n# click /BottomBar/Settings  (an earlier sibling has the same "
                           "name)\n"),
              std::string::npos)
        << listing;
}

TEST_F(ScenarioRunnerTest, ListedLinesRunAsTheyStand) {
    // A closed popup is not listed, so the settings are opened before the listing is taken.
    ASSERT_TRUE(Run("click /BottomBar/Settings\n").ok);
    std::string script;
    for (const auto& entry : app::ScenePaths::List(game->Scene())) {
        // Only texts whose path begins with the settings popup are kept; a match at position 0 is
        // a prefix test.
        if (entry.kind == app::ScenePaths::Kind::Readable &&
            entry.path.find(Declared("Settings")) == 0) {
            script += "expect-text " + entry.path + " " + entry.text + "\n";
        }
    }
    // An empty script would also succeed, so the status line has to be in it before the run counts
    // for anything.
    ASSERT_NE(script.find(Declared("Settings", "Window/Sound/Status") + " Sound: On"),
              std::string::npos)
        << script;
    const auto result = Run(script);
    EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
