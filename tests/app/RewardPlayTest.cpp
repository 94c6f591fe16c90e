// What a player finds after closing the game for an hour: the offline earnings of the idle
// income with the boosts that still run, the boosts that ran out gone, and the barrier that
// went on clearing; paid by collecting or doubled by a video. And every screen the main screen
// leads to, opened by its button and closed by its close button and by the back key, with its
// title from the string table in English and in Chinese.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "advertisement/AdsControl.h"
#include "app/CashFeedbackView.h"
#include "economy/GameUtilities.h"
#include "localization/NOLTLocalization.h"
#include "production/CoinItem.h"
#include "production/CoinItemPool.h"
#include "rewards/BoostManager.h"

namespace {

using economy::BarrierState;
using economy::Location;
using Currencies = economy::GameUtilities::Currencies;
using Durations = economy::GameUtilities::DateTime;

constexpr std::chrono::seconds kHourAway{3600};
const std::string kOffline = Declared("OfflinePopup");
const std::string kBarrier = Declared("Barrier");
const std::string kClearing = Declared("Barrier", "Blocked/Clearing");
const std::string kCleared = Declared("Barrier", "Blocked/Cleared");
const std::string kBoostBadge = Declared("BottomBar", "Boost/Running/Multiplier/Value");

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class RewardPlayTest : public PlayerFixture {
protected:
    RewardPlayTest() : PlayerFixture("kt-rewards") {}

    // Floors down to a barrier that is clearing, a manager on every station, and boosts of
    // which one item outlasts an hour while the other item and the video time do not.
    state::Database HourAwaySave(int32_t floors) {
        state::Database save = NewSave();
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        state::Restaurant& restaurant = save.restaurant[0];
        for (int32_t floor = 0; floor < floors; ++floor) {
            restaurant.kitchen.push_back(state::KitchenData{1 + 2 * floor, floor, 0.0});
            restaurant.profile.push_back(Seated(Location::Kitchen, floor));
        }
        restaurant.profile.push_back(Seated(Location::Elevator, 0));
        restaurant.profile.push_back(Seated(Location::Restaurant, 0));
        restaurant.kitchenRecruitment = floors;
        restaurant.elevatorRecruitment = 1;
        restaurant.restaurantRecruitment = 1;
        restaurant.elevator.level = 4;
        restaurant.restaurant.level = 3;
        restaurant.idleCash = IdleIncomeOf(restaurant);
        restaurant.boost.boostRemaining = 1800;
        restaurant.boost.boosts.push_back(state::Boost{600, 2, 600});
        restaurant.boost.boosts.push_back(state::Boost{7200, 3, 7200});
        restaurant.barrier.nextBarrierFloor = floors;
        restaurant.barrier.state = BarrierState::Process;
        restaurant.barrier.unlockRemaining = BarrierRow(floors).unlockDuration;
        return save;
    }

    // The row of the barrier that stands at `floors` floors.
    const economy::Configuration::Barrier& BarrierRow(int32_t floors) const {
        return configuration.barrier.at(floors / configuration.kitchen.barrierStep - 1);
    }

    // Every coin of a burst shows its share from the moment it starts flying; the shares of
    // a burst of `count` coins, played frame by frame until the last has landed.
    double BurstShares(int32_t count, double seconds) {
        engine::Node& layer = At(std::string("/") + app::CashFeedbackView::kLayer + "/" +
                                 app::CashFeedbackView::kCoinLayer);
        std::set<const production::CoinItem*> flying;
        int32_t started = 0;
        double shown = 0.0;
        PlayUntil(
            [&] {
                for (const production::CoinItem* coin :
                     layer.GetComponentsInChildren<production::CoinItem>()) {
                    if (!coin->movement) {
                        flying.erase(coin);
                    } else if (flying.insert(coin).second) {
                        ++started;
                        shown += coin->cash;
                    }
                }
                return started == count && flying.empty();
            },
            seconds);
        EXPECT_EQ(started, count);
        return shown;
    }
};

TEST_F(RewardPlayTest, AnHourAwayPaysWhatTheRunningBoostsEarnedAndTheBarrierKeptClearing) {
    enum class Payout { Collect, Double };
    struct Case {
        Payout payout;
        int32_t floors;  // where the barrier stands: one that clears within the hour, or not
    };
    const int32_t step = configuration.kitchen.barrierStep;
    for (const Case c : {Case{Payout::Collect, step}, Case{Payout::Double, 3 * step}}) {
        const Payout payout = c.payout;
        SCOPED_TRACE(payout == Payout::Collect ? "collected" : "doubled by a video");
        const state::Database save = HourAwaySave(c.floors);
        const state::Restaurant& prepared = save.restaurant[0];
        ASSERT_GT(prepared.idleCash, 0.0);
        StoreSave(save);
        Launch();
        EXPECT_FALSE(Shown(kOffline)) << "no time away yet";
        EXPECT_EQ(Hub().boostManager->TotalEffective(),
                  (2 + 3) * configuration.boost.boostIncomeEffective);
        EXPECT_EQ(Current().barrier.state, BarrierState::Process);
        const state::BoostData atQuit = Current().boost;
        const int32_t clearingAtQuit = Current().barrier.unlockRemaining;
        ASSERT_EQ(atQuit.boosts.size(), 2u);

        Restart(kHourAway);
        const int32_t away = static_cast<int32_t>(kHourAway.count());

        // The barrier went on clearing while the game was closed: one that needed less than
        // the hour is cleared, the next one a step further down; a longer one has the hour
        // off its time, and its countdown has shown that and ticked once.
        const state::BarrierData& barrier = Current().barrier;
        if (clearingAtQuit <= away) {
            EXPECT_EQ(barrier.state, BarrierState::Unlocked);
            EXPECT_EQ(barrier.nextBarrierFloor, c.floors + step);
            EXPECT_EQ(barrier.unlockRemaining, 0);
            EXPECT_TRUE(Shown(kCleared));
        } else {
            EXPECT_EQ(barrier.state, BarrierState::Process);
            EXPECT_EQ(barrier.nextBarrierFloor, c.floors);
            EXPECT_EQ(barrier.unlockRemaining, clearingAtQuit - away - 1);
            EXPECT_TRUE(Shown(kClearing));
            EXPECT_EQ(TextAt(Declared("Barrier", "Blocked/Clearing/Progress/Remaining")),
                      Durations::Convert(clearingAtQuit - away));
        }

        // The video time and the short item ran out; the long item lost the hour and the
        // countdown's first second.
        const state::IncomeBoosts& boosts = *Hub().boostManager;
        EXPECT_EQ(Current().boost.boostRemaining, 0);
        ASSERT_EQ(Current().boost.boosts.size(), 1u);
        const state::Boost& left = Current().boost.boosts[0];
        EXPECT_EQ(left.effective, 3);
        EXPECT_EQ(left.remaining, atQuit.boosts[1].remaining - away - 1);
        EXPECT_EQ(boosts.TotalEffective(), left.effective);
        EXPECT_EQ(TextAt(kBoostBadge), "x" + std::to_string(left.effective));
        EXPECT_EQ(
            TextAt(Declared("BottomBar", "Boost/Running/Time")),
            "x" + std::to_string(left.effective) + " for " + Durations::Convert(left.remaining));

        // The earnings: the idle income over the hour times what still runs.
        const double idle = prepared.idleCash;
        EXPECT_EQ(Current().idleCash, idle);
        const int32_t counted = std::min(away, configuration.general.maxOfflineTime);
        const double offlinePack = 1.0;  // not owned
        const double videoTime = 1.0;    // ran out
        const double gain = idle * counted * offlinePack * left.effective * videoTime;
        ASSERT_TRUE(Shown(kOffline));
        EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Title")), Text("idlecoingain"));
        EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Amount")), Currencies::Convert(gain));
        EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Double/Amount")),
                  Currencies::Convert(gain + gain));

        // The amount is paid in full; the coins show it in equal rounded shares.
        const auto* coins = ComponentAt<production::CoinItemPool>(kOffline + "/Window/Coins");
        ASSERT_NE(coins, nullptr);
        const int32_t count = coins->itemCount;
        const auto paid = [&](double amount) {
            return count * economy::Rounding::RoundEven(amount / count);
        };
        const double cash = Record().cash;
        if (payout == Payout::Collect) {
            // Paid at the tap; the coins land before the restarted chain delivers anything at
            // the counter.
            ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Collect")));
            EXPECT_FALSE(Shown(kOffline));
            EXPECT_EQ(Record().cash, cash + gain);
            EXPECT_EQ(BurstShares(count, 5.0), paid(gain));
            EXPECT_EQ(Record().cash, cash + gain);

            // Acknowledged, the cleared barrier gives way to the next floor, offered for cash
            // and, with an idle income, for diamonds.
            ASSERT_TRUE(Click(Declared("Barrier", "Blocked/Cleared/Continue")));
            ASSERT_TRUE(Shown(Declared("Barrier", "Purchase")));
            EXPECT_EQ(TextAt(Declared("Barrier", "Purchase/Cash/Price")),
                      Currencies::Convert(process.GetFloorPrice(c.floors)));
            ASSERT_TRUE(Shown(Declared("Barrier", "Purchase/Diamond")));
            EXPECT_EQ(TextAt(Declared("Barrier", "Purchase/Diamond/Price")),
                      std::to_string(process.GetFloorPrice(c.floors, idle)));
        } else {
            // Straight after the start no video has loaded yet: the player is told, and the
            // earnings wait.
            ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Double")));
            EXPECT_TRUE(Shown(Declared("Toast")));
            EXPECT_EQ(TextAt(Declared("Toast", "Text")), Text("noavatm"));
            EXPECT_TRUE(Shown(kOffline));
            EXPECT_EQ(Record().cash, cash);

            auto* ads = advertisement::AdsControl::Instance();
            ASSERT_NE(ads, nullptr);
            ASSERT_TRUE(PlayUntil([&] { return ads->GetRewardAvailable(); }, 60.0));
            ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Double")));
            // The managed counter goes on earning while the video plays and the coins fly:
            // the cash of the frame before the video closes, plus the doubled amount, is the
            // least there can be after it.
            double beforeClose = Record().cash;
            ASSERT_TRUE(PlayUntil(
                [&] {
                    if (Shown(kOffline)) {
                        beforeClose = Record().cash;
                        return false;
                    }
                    return true;
                },
                60.0))
                << "the video ends and pays";
            EXPECT_GE(Record().cash, beforeClose + gain + gain);
            const double paidAt = Record().cash;
            EXPECT_EQ(BurstShares(count, 5.0), paid(gain + gain));
            EXPECT_GE(Record().cash, paidAt);
        }
        Play(1.0);
        EXPECT_FALSE(Shown(kOffline));
    }
}

struct Screen {
    const char* name;
    std::string over;                // the screen it opens from, or none
    std::vector<std::string> opens;  // the buttons, tapped in order
    std::string popup;
    std::string titleId;
    std::string titleEnd;  // what follows the localized text, such as a level
    std::string close;
    // Set: the title's text names a station, whose name (filled with titleEnd) goes in it.
    std::string stationId = {};
};

// The title a screen shows: its text and what follows it, or its text naming a station.
std::string TitleOf(const Screen& screen) {
    if (screen.stationId.empty()) {
        return Text(screen.titleId) + screen.titleEnd;
    }
    const std::string station =
        Nolt::NOLTLocalization::fill(Text(screen.stationId), {screen.titleEnd});
    return Nolt::NOLTLocalization::fill(Text(screen.titleId), {station});
}

std::vector<Screen> Screens() {
    const std::string floor = DeclaredCopy("KitchenFloor", "Floor1");
    return {
        {"settings",
         "",
         {Declared("BottomBar", "Settings")},
         Declared("Settings"),
         "setting",
         "",
         Declared("Settings", "Window/Close")},
        {"about",
         Declared("Settings"),
         {Declared("BottomBar", "Settings"), Declared("Settings", "Window/About")},
         Declared("About"),
         "about",
         "",
         Declared("About", "Window/Close")},
        {"overview",
         "",
         {Declared("BottomBar", "Overview")},
         Declared("OverviewPopup"),
         "overview",
         "",
         Declared("OverviewPopup", "Window/Close")},
        {"boosts",
         "",
         {Declared("BottomBar", "Boost/Button")},
         Declared("BoostPopup"),
         "x2adboost",
         "",
         Declared("BoostPopup", "Window/Close")},
        {"inventory",
         Declared("BoostPopup"),
         {Declared("BottomBar", "Boost/Button"), Declared("BoostPopup", "Window/Inventory")},
         Declared("InventoryPopup"),
         "inventory",
         "",
         Declared("InventoryPopup", "Window/Close")},
        {"free diamonds",
         "",
         {Declared("BottomBar", "FreeDiamonds")},
         Declared("FreeDiamonds"),
         "freediamonds",
         "",
         Declared("FreeDiamonds", "Window/Close")},
        {"shop",
         "",
         {Declared("BottomBar", "Shop")},
         Declared("Shop"),
         "shop",
         "",
         Declared("Shop", "Window/Close")},
        {"floor upgrade",
         "",
         {floor + "/Upgrade"},
         Declared("KitchenPopup"),
         "kitchenlv",
         "1",
         Declared("KitchenPopup", "Window/Close")},
        {"elevator upgrade",
         "",
         {Declared("Elevator", "Upgrade")},
         Declared("ElevatorPopup"),
         "elevatorlv",
         "1",
         Declared("ElevatorPopup", "Window/Close")},
        {"restaurant upgrade",
         "",
         {Declared("Restaurant", "Upgrade")},
         Declared("RestaurantPopup"),
         "restaurantlv",
         "1",
         Declared("RestaurantPopup", "Window/Close")},
        {"floor managers",
         "",
         {floor + "/Manager/Empty"},
         Declared("ManagerPopup"),
         "managersof",
         "1",
         Declared("ManagerPopup", "Window/Close"),
         "kitchenname"},
        {"elevator managers",
         "",
         {Declared("Elevator", "Manager") + "/Empty"},
         Declared("ManagerPopup"),
         "managersof",
         "",
         Declared("ManagerPopup", "Window/Close"),
         "elevatorname"},
        {"restaurant managers",
         "",
         {Declared("Restaurant", "Manager") + "/Empty"},
         Declared("ManagerPopup"),
         "managersof",
         "",
         Declared("ManagerPopup", "Window/Close"),
         "restaurantname"},
    };
}

TEST_F(RewardPlayTest, EveryScreenOpensByItsButtonWithItsTitleAndClosesBothWaysInEachLanguage) {
    state::Database save = NewSave();
    save.restaurant[0].kitchen.push_back(state::KitchenData{1, 0, 0.0});
    save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
    std::map<std::string, std::string> english;
    for (const char* code : {"en", "zh"}) {
        SCOPED_TRACE(code);
        StoreSave(save);
        language = code;
        Launch();
        for (const Screen& screen : Screens()) {
            SCOPED_TRACE(screen.name);
            const std::string window = screen.popup + "/Window";
            for (const bool byBackKey : {false, true}) {
                for (const std::string& button : screen.opens) {
                    ASSERT_TRUE(Click(button));
                }
                ASSERT_TRUE(Shown(screen.popup));
                const std::string title = TextAt(window + "/Title");
                EXPECT_FALSE(title.empty());
                EXPECT_NE(Text(screen.titleId), screen.titleId) << "an id the table lacks";
                EXPECT_EQ(title, TitleOf(screen));
                if (std::string(code) == "en") {
                    english[screen.name] = title;
                } else {
                    EXPECT_NE(title, english[screen.name]) << "no Chinese text";
                }

                if (byBackKey) {
                    game->BackKey();
                } else {
                    ASSERT_TRUE(Click(screen.close));
                }
                EXPECT_FALSE(Shown(screen.popup));
                // A screen opened from another goes back to that one; the back key closes it.
                if (!screen.over.empty()) {
                    EXPECT_TRUE(Shown(screen.over));
                    game->BackKey();
                    EXPECT_FALSE(Shown(screen.over));
                }
                EXPECT_FALSE(game->QuitRequested()) << "the back key closed a screen first";
                Frames(1);
            }
        }
        game->BackKey();
        EXPECT_TRUE(game->QuitRequested()) << "on the bare main screen the back key quits";
    }
}

}  // namespace
