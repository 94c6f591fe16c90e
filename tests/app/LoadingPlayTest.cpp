// The game as a player starts it in the window: the loading screen comes first, the game is
// built behind it and starts when it lifts. Under the screen none of the game's time passes
// (no food is made or sold, no boost counts down, the autosave does not count), taps reach
// nothing, and the screen stays its whole time, in fixed frames and in a real window alike.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "app/desktop/WindowFrontEnd.h"
#include "engine/InputRouter.h"
#include "engine/PointerEvent.h"

namespace {

using economy::Location;

constexpr float kLoadingSeconds = 3.0f;
const std::string kLoading = Declared("Loading");
const std::string kSettingsButton = Declared("BottomBar", "Settings");
const std::string kSettings = Declared("Settings");

class LoadingPlayTest : public PlayerFixture {
protected:
    LoadingPlayTest() : PlayerFixture("kt-loadingplay") {}

    // A manager on every station, food waiting at the top of the elevator and boosts running:
    // a game that earns and counts down from its first frame, without a tap.
    state::Database RunningSave() {
        state::Database save = NewSave();
        save.cash = 5'000;
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        state::Restaurant& restaurant = save.restaurant[0];
        for (int32_t floor = 0; floor < 2; ++floor) {
            restaurant.kitchen.push_back(state::KitchenData{3, floor, 40.0});
            restaurant.profile.push_back(Seated(Location::Kitchen, floor));
        }
        restaurant.profile.push_back(Seated(Location::Elevator, 0));
        restaurant.profile.push_back(Seated(Location::Restaurant, 0));
        restaurant.kitchenRecruitment = 2;
        restaurant.elevatorRecruitment = 1;
        restaurant.restaurantRecruitment = 1;
        restaurant.elevator.cash = 2'000;
        restaurant.barrier.nextBarrierFloor = configuration.kitchen.barrierStep;
        restaurant.idleCash = IdleIncomeOf(restaurant);
        restaurant.boost.boostRemaining = 1800;
        restaurant.boost.boosts.push_back(state::Boost{600, 2, 600});
        return save;
    }

    bool Loading() { return Find(kLoading) != nullptr; }

    // The save as the data folder holds it, byte for byte; empty when there is none.
    std::string StoredSaveText() {
        auto store = engine::PreferenceStore::Open(folder / "preferences.db");
        return store ? store->GetText(configuration.general.dataName).value_or("") : "";
    }

    // Frames until the loading screen has lifted; the game time they took.
    std::optional<double> PlayThroughLoading() {
        const double began = game->Loop().Time().Now();
        if (!PlayUntil([&] { return !Loading(); }, 2.0 * kLoadingSeconds)) {
            return std::nullopt;
        }
        return game->Loop().Time().Now() - began;
    }

    engine::Vec2 CentreOf(const std::string& path) {
        const engine::Vec3 centre = At(path).WorldPosition();
        return {centre.x, centre.y};
    }

    // A press and release at a canvas point, to whatever is drawn there.
    void Tap(engine::Vec2 point) {
        engine::InputRouter router(game->Scene().Root());
        router.Handle(engine::PointerEvent::Down(point));
        router.Handle(engine::PointerEvent::Up(point));
    }
};

TEST_F(LoadingPlayTest, TheGameStartsWhenTheScreenLiftsWithNoneOfItsTimeSpentUnderIt) {
    const state::Database save = RunningSave();
    // What the game holds the moment it starts without a loading screen.
    StoreSave(save);
    Launch();
    const state::Database atStart = Record();
    game.reset();

    StoreSave(save);
    loadingSeconds = kLoadingSeconds;
    autosaveSeconds = 8.0;
    Launch();
    EXPECT_EQ(Find(Declared("World")), nullptr)
        << "the game is built behind the screen, not before it";
    const std::optional<double> shown = PlayThroughLoading();
    ASSERT_TRUE(shown) << "the loading screen never lifted";
    EXPECT_GE(*shown, kLoadingSeconds);
    EXPECT_LT(*shown, kLoadingSeconds + 0.1);

    // The game starts where it would have started without the screen.
    const state::Restaurant& now = Current();
    const state::Restaurant& then = atStart.restaurant[0];
    EXPECT_EQ(Record().cash, atStart.cash) << "nothing was sold under the screen";
    EXPECT_EQ(now.elevator.cash, then.elevator.cash) << "no waiter took from the top";
    EXPECT_EQ(now.kitchen[0].cash, then.kitchen[0].cash) << "no cook cooked, no cabin came";
    EXPECT_EQ(now.boost.boostRemaining, then.boost.boostRemaining);
    ASSERT_EQ(now.boost.boosts.size(), 1u);
    EXPECT_EQ(now.boost.boosts[0].remaining, then.boost.boosts[0].remaining);

    // The autosave counts from the moment the game started, not from the screen's.
    Play(6.0);
    ASSERT_GT(Record().cash, save.cash) << "the game earns once it runs";
    std::optional<state::Database> stored = StoredSave();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cash, save.cash) << "no autosave yet, six seconds into the game";
    Play(2.5);
    stored = StoredSave();
    ASSERT_TRUE(stored);
    EXPECT_GT(stored->cash, save.cash) << "the autosave eight seconds into the game";
}

TEST_F(LoadingPlayTest, TapsUnderTheScreenReachNothingAndTheSameTapPlaysOnceItLifts) {
    loadingSeconds = kLoadingSeconds;
    Launch();
    // Every part of the game is built long before the screen's time is up.
    ASSERT_TRUE(PlayUntil([&] { return Find(kSettings) != nullptr; }, 1.0));
    Play(0.5);
    ASSERT_TRUE(Loading());
    const engine::Vec2 settings = CentreOf(kSettingsButton);
    Tap(settings);
    Frames(1);
    EXPECT_FALSE(Shown(kSettings));

    ASSERT_TRUE(PlayThroughLoading());
    EXPECT_FALSE(Shown(kSettings)) << "the tap under the screen was not kept for later";
    Tap(settings);
    Frames(1);
    EXPECT_TRUE(Shown(kSettings));
}

TEST_F(LoadingPlayTest, QuittingUnderTheScreenLeavesTheSaveAsItWas) {
    const state::Database save = RunningSave();
    StoreSave(save);
    const std::string before = StoredSaveText();
    loadingSeconds = kLoadingSeconds;
    Launch();
    // Before a part is built, and with everything built but the screen's time not up.
    for (const double played : {0.0, 2.0}) {
        SCOPED_TRACE(played);
        Play(played);
        ASSERT_TRUE(Loading());
        clock.Advance(std::chrono::hours(1));
        game->Quit();
        EXPECT_TRUE(game->QuitRequested());
        EXPECT_FALSE(game->QuitSaveFailed());
        game.reset();
        EXPECT_EQ(StoredSaveText(), before) << "the hour still counts as time away";
        Launch();
    }
}

// Minimised while loading: the screen's time stands still with the game's, and a game that
// is built there starts in the background, so the time away counts from when the window went.
TEST_F(LoadingPlayTest, InTheBackgroundTheScreenWaitsAndAGameBuiltThereStartsAway) {
    StoreSave(RunningSave());
    loadingSeconds = kLoadingSeconds;
    Launch();
    Play(1.0);
    game->SendToBackground();
    Play(10.0);
    EXPECT_TRUE(Loading()) << "the screen's time stood still in the background";
    game->ReturnToForeground();
    const std::optional<double> shown = PlayThroughLoading();
    ASSERT_TRUE(shown);
    EXPECT_GE(*shown, kLoadingSeconds - 1.0 - kFrame);

    // A screen shorter than the build: the build ends, and the game starts, in the background.
    loadingSeconds = 0.05f;
    Launch();
    Frames(4);
    ASSERT_TRUE(Loading());
    const std::string went = engine::TimeText::Format(clock.Now());
    game->SendToBackground();
    ASSERT_TRUE(PlayUntil([&] { return game->Playing(); }, 2.0));
    EXPECT_FALSE(Loading());
    clock.Advance(std::chrono::hours(1));
    game->Quit();
    game.reset();
    const std::optional<state::Database> stored = StoredSave();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->restaurant[0].dateTime, went);
}

// The same start in a real window on SDL's dummy driver, in real time: the first frame draws
// the screen before the game is built, the player's clicks on it go nowhere, and it stays at
// least its time however fast the game was built.
class WindowedLoadingTest : public LoadingPlayTest {
protected:
    static constexpr float kWindowLoadingSeconds = 1.0f;

    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window = app::WindowFrontEnd::Open(KT_DEFAULT_CONTENT_DIR, "Kitchen Tower");
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        game.reset();
        window.reset();
        SDL_Quit();
    }

    std::unique_ptr<app::WindowFrontEnd> window;
};

TEST_F(WindowedLoadingTest, TheScreenComesFirstTakesNoClicksAndStaysItsTimeInRealTime) {
    StoreSave(RunningSave());
    loadingSeconds = kWindowLoadingSeconds;
    const auto began = std::chrono::steady_clock::now();
    Launch();
    game->Loop().Time().SetFixedStep(std::nullopt);  // the window's real frame time

    window->Frame(*game);
    EXPECT_TRUE(Loading());
    EXPECT_EQ(Find(Declared("World")), nullptr) << "the first frame draws the screen alone";

    const auto deadline = began + std::chrono::seconds(20);
    while (!Find(kSettingsButton) && std::chrono::steady_clock::now() < deadline) {
        window->Frame(*game);
    }
    ASSERT_TRUE(Loading()) << "built within the screen's time";
    const engine::Vec2 settings = CentreOf(kSettingsButton);
    window->Tap(settings);
    window->Frame(*game);

    while (Loading() && std::chrono::steady_clock::now() < deadline) {
        window->Frame(*game);
    }
    ASSERT_FALSE(Loading());
    const std::chrono::duration<double> shown = std::chrono::steady_clock::now() - began;
    EXPECT_GE(shown.count(), kWindowLoadingSeconds);
    EXPECT_FALSE(Shown(kSettings));
    const double cashAtStart = Record().cash;
    EXPECT_EQ(cashAtStart, 5'000) << "nothing was sold under the screen";

    window->Tap(settings);
    window->Frame(*game);
    EXPECT_TRUE(Shown(kSettings));
}

}  // namespace
