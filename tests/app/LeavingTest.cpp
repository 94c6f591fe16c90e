// What each way of leaving the game leaves behind: a quit from the background counts the time
// away exactly as a return followed by the quit does, once; every save made while the game is
// in the background keeps the moment it went there; and on a full disk the player hears that
// nothing is saved, the game keeps trying, and a quit that could not save says so.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Declared.h"
#include "FullDisk.h"
#include "PlayerFixture.h"
#include "economy/GameUtilities.h"
#include "localization/NOLTLocalization.h"
#include "rewards/BoostManager.h"
#include "shell/Notification.h"

namespace {

using economy::BarrierState;
using economy::Location;
using economy::ManagerState;
using Currencies = economy::GameUtilities::Currencies;

constexpr std::chrono::seconds kHourAway{3600};
const std::string kOffline = Declared("OfflinePopup");

class LeavingTest : public PlayerFixture {
protected:
    LeavingTest() : PlayerFixture("kt-leaving") {}

    // Stamped now. Every timer that counts time away is running: an idle income, a barrier that
    // needs longer than an hour, video time and a boost item that both outlast the hour, a manager
    // cooling down, and a full series of free-diamond videos whose cool-down ends within it.
    state::Database RunningTimersSave() {
        state::Database save = NewSave();
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        state::Restaurant& restaurant = save.restaurant[0];
        const int32_t floors = 3 * configuration.kitchen.barrierStep;
        for (int32_t floor = 0; floor < floors; ++floor) {
            restaurant.kitchen.push_back(state::KitchenData{1 + floor, floor, 0.0});
            restaurant.profile.push_back(Seated(Location::Kitchen, floor));
        }
        restaurant.profile.push_back(Seated(Location::Elevator, 0));
        restaurant.profile.push_back(Seated(Location::Restaurant, 0));
        state::ManagerProfile& cooling = restaurant.profile.back();
        cooling.state = ManagerState::Cooldown;
        cooling.remainingTime = 600;
        cooling.lastActive = engine::TimeText::Format(clock.Now() - std::chrono::seconds(300));
        restaurant.kitchenRecruitment = floors;
        restaurant.elevatorRecruitment = 1;
        restaurant.restaurantRecruitment = 1;
        restaurant.idleCash = IdleIncomeOf(restaurant);
        restaurant.boost.boostRemaining = 5400;
        restaurant.boost.boosts.push_back(state::Boost{7200, 3, 7200});
        restaurant.barrier.nextBarrierFloor = floors;
        restaurant.barrier.state = BarrierState::Process;
        restaurant.barrier.unlockRemaining = 7000;
        save.freeCashData.free = false;
        save.freeCashData.lastTimeGetFree = engine::TimeText::Format(clock.Now());
        save.freeCashData.watchAds = configuration.freeCash.watchAdLimited;
        save.freeCashData.lastTimeWatchAd = engine::TimeText::Format(
            clock.Now() - std::chrono::seconds(configuration.freeCash.cooldownPerAds - 1800));
        return save;
    }

    // What the hour away pays: the idle income times the boosts that outlast it.
    double HourGain(const state::Restaurant& restaurant) const {
        const int32_t counted =
            std::min(static_cast<int32_t>(kHourAway.count()), configuration.general.maxOfflineTime);
        return restaurant.idleCash * counted * 3 * configuration.boost.boostIncomeEffective;
    }

    // The offline earnings on offer, or nothing when the popup is not up.
    std::optional<std::string> Offered() {
        if (!Shown(kOffline)) {
            return std::nullopt;
        }
        return TextAt(Declared("OfflinePopup", "Window/Amount"));
    }

    // The timers as the restarted game holds them, before a frame has run.
    struct Timers {
        int32_t barrier;
        state::BoostData boost;
        std::vector<state::ManagerProfile> profiles;
        state::FreeCoinData freeCoin;
    };
    Timers Now() {
        return {Current().barrier.unlockRemaining,
                Current().boost,
                {Current().profile.begin(), Current().profile.end()},
                Record().freeCashData};
    }
};

TEST_F(LeavingTest, AQuitFromTheBackgroundCountsTheTimeAwayOnceAsAReturnAndQuitWould) {
    const std::string gain = Currencies::Convert(HourGain(RunningTimersSave().restaurant[0]));
    ASSERT_GT(RunningTimersSave().restaurant[0].idleCash, 0.0);

    // The way that was always right: back to the foreground, then quit.
    StoreSave(RunningTimersSave());
    Launch();
    ASSERT_FALSE(Offered());
    const int32_t barrierAtStart = Current().barrier.unlockRemaining;
    game->SendToBackground();
    clock.Advance(kHourAway);
    game->ReturnToForeground();
    EXPECT_EQ(Offered(), gain) << "the hour is paid on return";
    Restart();
    EXPECT_FALSE(Offered()) << "and not again at the next start";
    const Timers returned = Now();
    EXPECT_EQ(returned.barrier, barrierAtStart - 3600 - 1) << "an hour and the start's tick";
    EXPECT_EQ(returned.boost.boostRemaining, 5400 - 3600 - 2) << "an hour and each start's tick";
    EXPECT_EQ(returned.freeCoin.watchAds, 0) << "the cool-down ended within the hour";

    // Quit straight from the background: the same hour, counted at the next start.
    clock.Set(StartTime());
    StoreSave(RunningTimersSave());
    Launch();
    game->SendToBackground();
    clock.Advance(kHourAway);
    Restart();
    EXPECT_EQ(Offered(), gain) << "the hour away is paid";
    const Timers quit = Now();
    EXPECT_EQ(quit.barrier, returned.barrier) << "the barrier went on clearing";
    EXPECT_EQ(quit.boost, returned.boost) << "the running boosts lost the hour";
    EXPECT_EQ(quit.profiles, returned.profiles);
    EXPECT_EQ(quit.freeCoin, returned.freeCoin);

    // Counted once: a quit now, before anything is collected, leaves no second hour.
    Restart();
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Current().boost.boostRemaining, quit.boost.boostRemaining - 1) << "only a tick";
}

TEST_F(LeavingTest, EverySaveInTheBackgroundKeepsTheMomentTheGameWent) {
    Launch();
    Play(1.0);
    clock.Advance(std::chrono::seconds(90));
    const std::string went = engine::TimeText::Format(clock.Now());
    game->SendToBackground();

    clock.Advance(std::chrono::seconds(600));
    EXPECT_TRUE(game->Data().SaveDatabase()) << "a second save";
    game->Data().Update(game->Data().autosaveInterval);  // an autosave falling due
    clock.Advance(std::chrono::seconds(600));
    game->Quit();
    game.reset();
    const std::optional<state::Database> stored = StoredSave();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->restaurant[0].dateTime, went);

    // Back in the foreground the saves carry their own moment again.
    Launch();
    game->SendToBackground();
    clock.Advance(std::chrono::seconds(60));
    game->ReturnToForeground();
    ASSERT_TRUE(game->Data().SaveDatabase());
    EXPECT_EQ(Current().dateTime, engine::TimeText::Format(clock.Now()));
}

}  // namespace

namespace {

// A game whose disk fills up under it.
class FullDiskTest : public LeavingTest {
protected:
    // The game's files go before the disk they are on.
    ~FullDiskTest() override { game.reset(); }

    int FailedSaves() const {
        int count = 0;
        for (const engine::Log::Line& line : quiet.Recent()) {
            count += line.text.find("the save could not be written") != std::string::npos;
        }
        return count;
    }
    bool ToastSays(std::string_view id) {
        return Shown(Declared("Toast")) &&
               TextAt(Declared("Toast", "Text")) == Nolt::NOLTLocalization::getString(id);
    }

    FullDisk disk;
};

TEST_F(FullDiskTest, ThePlayerIsToldUntilASaveWorksAgainAndAQuitThatCannotSaveSaysSo) {
    Launch();
    const double interval = game->Data().autosaveInterval;
    Play(1.0);
    ASSERT_FALSE(Shown(Declared("Toast")));

    disk.Fill();
    Play(interval);
    EXPECT_EQ(FailedSaves(), 1);
    EXPECT_GT(disk.RefusedWrites(), 0);
    EXPECT_TRUE(ToastSays("savefailed")) << "the player is told";
    Play(5.0);
    EXPECT_TRUE(ToastSays("savefailed")) << "and the toast stays, unlike a passing one";

    // Another toast comes and goes over it.
    shell::Notification::Instance().Warning("passing");
    EXPECT_EQ(TextAt(Declared("Toast", "Text")), "passing");
    Play(3.0);
    EXPECT_TRUE(ToastSays("savefailed"));

    // The game keeps trying at the autosave interval.
    Play(interval);
    EXPECT_EQ(FailedSaves(), 2);
    EXPECT_TRUE(ToastSays("savefailed"));

    // Space again: the next try writes the play since the last good save, and the toast goes.
    disk.Free();
    Hub().SetCash(1000.0);
    const double cash = Record().cash;
    Play(interval);
    EXPECT_EQ(FailedSaves(), 2);
    EXPECT_FALSE(Shown(Declared("Toast")));

    // Full again at quit: the quit save is lost, and the game says so; what is stored is the
    // last good save.
    disk.Fill();
    game->Quit();
    EXPECT_TRUE(game->QuitSaveFailed());
    EXPECT_EQ(FailedSaves(), 3);
    game.reset();
    disk.Free();
    const std::optional<state::Database> stored = StoredSave();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cash, cash);

    // A quit whose save is written reports nothing.
    Launch();
    game->Quit();
    EXPECT_FALSE(game->QuitSaveFailed());
}

}  // namespace
