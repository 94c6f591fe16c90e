// What is on its way when the player closes the game is kept: a lump sum paid through the coin
// burst (offline earnings collected or doubled, cash bought in the shop) is the player's cash
// from the tap on, whether the coins have landed or not, and food in the cabin, in a waiter's
// hands or in a cook's hands is still there after the restart.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "advertisement/AdsControl.h"
#include "economy/GameUtilities.h"
#include "production/CoinItem.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"
#include "rewards/ShopManager.h"

namespace {

using Currencies = economy::GameUtilities::Currencies;

const std::string kFloor = DeclaredCopy("KitchenFloor", "Floor1");
const std::string kElevator = Declared("Elevator");
const std::string kRestaurant = Declared("Restaurant");
const std::string kOffline = Declared("OfflinePopup");
const std::string kCash = Declared("HUD", "Cash/Value");

// Away long enough for the popup, and a gain that ten coins cannot share evenly.
constexpr std::chrono::seconds kAway{3607};
constexpr double kIdleIncome = 3.0;

class InFlightPlayTest : public PlayerFixture {
protected:
    InFlightPlayTest() : PlayerFixture("kt-in-flight") {}

    // One floor and no managers, so nothing earns while a test watches; the idle income is
    // the saved one, which only offline earnings read.
    state::Database QuietSave(std::chrono::seconds away) {
        state::Database save = NewSave();
        save.cash = 5000.0;
        save.diamond = 100;
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        state::Restaurant& restaurant = save.restaurant[0];
        restaurant.kitchen.push_back(state::KitchenData{1, 0, 0.0});
        restaurant.idleCash = kIdleIncome;
        restaurant.dateTime = engine::TimeText::Format(clock.Now() - away);
        return save;
    }

    std::vector<const production::CoinItem*> FlyingCoins() {
        std::vector<const production::CoinItem*> flying;
        for (const production::CoinItem* coin :
             game->Scene().Root().GetComponentsInChildren<production::CoinItem>()) {
            if (coin->movement && coin->GetNode().IsShownInHierarchy()) {
                flying.push_back(coin);
            }
        }
        return flying;
    }

    void ExpectCash(double cash) {
        EXPECT_EQ(Record().cash, cash);
        EXPECT_EQ(TextAt(kCash), Currencies::Convert(cash));
    }

    // Every unit of food and money the game holds, in the stocks and in the workers' hands.
    double FoodAndCash() {
        double total = Record().cash + Current().elevator.cash;
        for (const state::KitchenData& floor : Current().kitchen) {
            total += floor.cash;
        }
        return total + Elevator().totalCashTransport + CooksCarry() + WaitersCarry();
    }
    double CooksCarry() {
        double carried = 0.0;
        for (const production::TransporterController* cook : Floor().transporterController) {
            if (cook->animator &&
                cook->animator->ClipName() == production::TransporterController::kCarry) {
                carried += Floor().kitchenProperties.transporterCapacity;
            }
        }
        return carried;
    }
    // A waiter shows what it carries over its head from the take to the handover.
    double WaitersCarry() {
        double carried = 0.0;
        for (const production::WaiterController* waiter : Counter().waiterController) {
            if (waiter->cashText && waiter->cashText->GetNode().IsShown()) {
                carried += waiter->totalCashTransfer;
            }
        }
        return carried;
    }
    bool AllRest() {
        for (const production::TransporterController* cook : Floor().transporterController) {
            if (!cook->isIdle) {
                return false;
            }
        }
        for (const production::WaiterController* waiter : Counter().waiterController) {
            if (!waiter->isIdle) {
                return false;
            }
        }
        return !Elevator().transporting;
    }

    production::KitchenController& Floor() {
        return *ComponentAt<production::KitchenController>(kFloor);
    }
    production::ElevatorController& Elevator() {
        return *ComponentAt<production::ElevatorController>(kElevator);
    }
    production::RestaurantController& Counter() {
        return *ComponentAt<production::RestaurantController>(kRestaurant);
    }
};

enum class Payout { Collect, Double, Shop };
enum class Ending { QuitWhileTheCoinsFly, QuitAfterTheyLand };

struct LumpCase {
    const char* name;
    Payout payout;
    Ending ending;
};

TEST_F(InFlightPlayTest, ALumpSumIsTheCashFromTheTapOnAndCountsOnceWhenTheCoinsLand) {
    const int32_t counted =
        std::min(static_cast<int32_t>(kAway.count()), configuration.general.maxOfflineTime);
    const double gain = kIdleIncome * counted;
    for (const LumpCase& c : {
             LumpCase{"collected, quit at once", Payout::Collect, Ending::QuitWhileTheCoinsFly},
             LumpCase{"collected, coins landed", Payout::Collect, Ending::QuitAfterTheyLand},
             LumpCase{"doubled, quit at once", Payout::Double, Ending::QuitWhileTheCoinsFly},
             LumpCase{"doubled, coins landed", Payout::Double, Ending::QuitAfterTheyLand},
             LumpCase{"bought, quit at once", Payout::Shop, Ending::QuitWhileTheCoinsFly},
             LumpCase{"bought, coins landed", Payout::Shop, Ending::QuitAfterTheyLand},
         }) {
        SCOPED_TRACE(c.name);
        StoreSave(QuietSave(c.payout == Payout::Shop ? std::chrono::seconds(0) : kAway));
        Launch();
        const double before = Record().cash;
        double amount = 0.0;
        switch (c.payout) {
            case Payout::Collect:
                ASSERT_TRUE(Shown(kOffline));
                amount = gain;
                ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Collect")));
                break;
            case Payout::Double: {
                ASSERT_TRUE(Shown(kOffline));
                amount = 2.0 * gain;
                auto* ads = advertisement::AdsControl::Instance();
                ASSERT_NE(ads, nullptr);
                ASSERT_TRUE(PlayUntil([&] { return ads->GetRewardAvailable(); }, 60.0));
                ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Double")));
                ASSERT_TRUE(PlayUntil([&] { return !Shown(kOffline); }, 60.0));
                break;
            }
            case Payout::Shop: {
                auto* shop = game->Scene().Root().GetComponentInChildren<rewards::ShopManager>();
                ASSERT_NE(shop, nullptr);
                amount = shop->GetInstantCash() * shop->coinProduct.at(0).value;
                ASSERT_TRUE(Click(Declared("BottomBar", "Shop")));
                ASSERT_TRUE(
                    Click(Declared("Shop", "Window/List/Content/Sections/Coins/Coin1/Buy")));
                ASSERT_TRUE(Click(Declared("Confirm", "Window/Apply")));
                break;
            }
        }
        ASSERT_GT(amount, 0.0);
        // The whole sum, at once, on the balance and on the HUD, while the coins still fly.
        ASSERT_FALSE(FlyingCoins().empty());
        ExpectCash(before + amount);

        if (c.ending == Ending::QuitWhileTheCoinsFly) {
            Frames(1);
            ASSERT_FALSE(FlyingCoins().empty());
        } else {
            ASSERT_TRUE(PlayUntil([&] { return FlyingCoins().empty(); }, 10.0));
            ExpectCash(before + amount);
        }
        Restart();
        ExpectCash(before + amount);
        Play(3.0);
        ExpectCash(before + amount);
    }
}

// Earnings shown on the popup and not collected yet are the player's: a quit keeps them, and a
// second absence before the collect adds to them instead of taking their place.
TEST_F(InFlightPlayTest, UncollectedOfflineEarningsOutliveAQuitAndASecondAbsence) {
    const int32_t counted =
        std::min(static_cast<int32_t>(kAway.count()), configuration.general.maxOfflineTime);
    const double gain = kIdleIncome * counted;

    StoreSave(QuietSave(kAway));
    Launch();
    ASSERT_TRUE(Shown(kOffline));
    const double before = Record().cash;
    Restart();
    ExpectCash(before + gain);
    EXPECT_FALSE(Shown(kOffline)) << "paid once: the restart has no absence of its own";

    StoreSave(QuietSave(kAway));
    Launch();
    ASSERT_TRUE(Shown(kOffline));
    game->SendToBackground();
    clock.Advance(kAway);
    game->ReturnToForeground();
    ASSERT_TRUE(Shown(kOffline));
    EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Amount")), Currencies::Convert(gain + gain));
    ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Collect")));
    ExpectCash(before + gain + gain);
    Restart();
    ExpectCash(before + gain + gain);
}

enum class SaveMoment { Quit, AutosaveThenPlayOn };

TEST_F(InFlightPlayTest, FoodInTheCabinAndInWaitersAndCooksHandsOutlivesAQuit) {
    for (const SaveMoment moment : {SaveMoment::Quit, SaveMoment::AutosaveThenPlayOn}) {
        SCOPED_TRACE(moment == SaveMoment::Quit ? "quit" : "autosave, then play on");
        state::Database save = QuietSave(std::chrono::seconds(0));
        save.restaurant[0].kitchen[0].cash = 4000.0;
        save.restaurant[0].elevator.cash = 4000.0;
        StoreSave(save);
        Launch();
        const double saved = FoodAndCash();
        EXPECT_EQ(saved, save.cash + 8000.0);

        // The cook has the longest way to the moment it holds food: it goes first.
        ASSERT_TRUE(Click(DeclaredCopy("KitchenFloor", "Floor1", "Start")));
        ASSERT_TRUE(PlayUntil(
            [&] {
                return Floor().transporterController[0]->animator->ClipName() ==
                       production::TransporterController::kCook;
            },
            30.0));
        ASSERT_TRUE(Click(Declared("Elevator", "Tap")));
        ASSERT_TRUE(Click(Declared("Restaurant", "Tap")));
        ASSERT_TRUE(PlayUntil(
            [&] {
                return CooksCarry() > 0.0 && Elevator().totalCashTransport > 0.0 &&
                       WaitersCarry() > 0.0;
            },
            60.0))
            << "cook " << CooksCarry() << ", cabin " << Elevator().totalCashTransport
            << ", waiters " << WaitersCarry();
        // Nothing is made or sold on the way: the cook's load is new food, nothing else moved.
        const double inHands = FoodAndCash();
        EXPECT_EQ(inHands, saved + CooksCarry());
        // Where each load goes at a restart: the cook's onto its floor, the cabin's and the
        // waiters' onto the stock at the top.
        const double floorAfter = Current().kitchen[0].cash + CooksCarry();
        const double topAfter =
            Current().elevator.cash + Elevator().totalCashTransport + WaitersCarry();
        const double cashAfter = Record().cash;

        if (moment == SaveMoment::AutosaveThenPlayOn) {
            ASSERT_TRUE(game->Data().SaveDatabase());
            ASSERT_TRUE(PlayUntil([&] { return AllRest(); }, 120.0));
            EXPECT_EQ(FoodAndCash(), inHands) << "the save moved nothing in play";
        }
        Restart();
        EXPECT_TRUE(AllRest());
        EXPECT_EQ(FoodAndCash(), inHands);
        if (moment == SaveMoment::Quit) {
            EXPECT_EQ(Current().kitchen[0].cash, floorAfter);
            EXPECT_EQ(Current().elevator.cash, topAfter);
            EXPECT_EQ(Record().cash, cashAfter);
        }
    }
}

}  // namespace
