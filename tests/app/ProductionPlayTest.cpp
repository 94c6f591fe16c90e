// The production chain played from a new save the way a player meets it: the tutorial's taps
// from the first floor to the first cash at the counter, an upgrade through a panel, floors
// bought one after another down to the first barrier, the barrier paid, cut short with a
// video and finished with diamonds, and the next floor offered. Cash and diamonds are checked
// against the formulas after every step, on the HUD and in the save record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Declared.h"
#include "PlayerFixture.h"
#include "advertisement/AdsControl.h"
#include "barrier/BarrierController.h"
#include "economy/GameUtilities.h"
#include "localization/NOLTLocalization.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "rewards/BoostManager.h"

namespace {

using economy::BarrierState;
using economy::Location;
using Currencies = economy::GameUtilities::Currencies;
using Durations = economy::GameUtilities::DateTime;

const std::string kBarrier = Declared("Barrier");
const std::string kPurchase = Declared("Barrier", "Purchase");
const std::string kLocked = Declared("Barrier", "Blocked/Locked");
const std::string kClearing = Declared("Barrier", "Blocked/Clearing");
const std::string kCleared = Declared("Barrier", "Blocked/Cleared");
const std::string kElevator = Declared("Elevator");
const std::string kRestaurant = Declared("Restaurant");
const std::string kCash = Declared("HUD", "Cash/Value");
const std::string kDiamond = Declared("HUD", "Diamond/Value");
const std::string kConfirm = Declared("Confirm", "Window");

std::string Floor(int32_t number) {
    return DeclaredCopy("KitchenFloor", "Floor" + std::to_string(number + 1));
}

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class ProductionPlayTest : public PlayerFixture {
protected:
    ProductionPlayTest() : PlayerFixture("kt-production") {}

    // What the player sees on the HUD and what the save keeps.
    void ExpectMoney(double cash, int32_t diamonds) {
        EXPECT_EQ(Record().cash, cash);
        EXPECT_EQ(TextAt(kCash), Currencies::Convert(cash));
        EXPECT_EQ(Record().diamond, diamonds);
        EXPECT_EQ(TextAt(kDiamond), std::to_string(diamonds));
    }

    int32_t Floors() { return static_cast<int32_t>(Hub().kitchenController.size()); }
    state::BarrierData& Barrier() { return Current().barrier; }
    const economy::Configuration::Barrier& FirstBarrierRow() const {
        return configuration.barrier.at(0);
    }
    // The diamonds a clearing with `remaining` seconds left costs, in single precision and
    // rounded up.
    int32_t BarrierDiamonds(int32_t remaining) const {
        const auto& row = FirstBarrierRow();
        const float fraction =
            static_cast<float>(remaining) / static_cast<float>(row.unlockDuration);
        return static_cast<int32_t>(std::ceil(fraction * static_cast<float>(row.diamondToUnlock)));
    }
};

TEST_F(ProductionPlayTest, TheTutorialsTapsTurnTheFirstFloorsFoodIntoCashAtTheCounter) {
    Launch();
    ASSERT_EQ(game->LoadReport().outcome, state::DataManager::LoadOutcome::NewSave);
    double cash = configuration.general.startCash;
    int32_t diamonds = configuration.general.startDiamond;
    ExpectMoney(cash, diamonds);

    // Step 1: the hand points at the offer of the first floor.
    ASSERT_TRUE(Shown(kPurchase));
    EXPECT_TRUE(Shown(Declared("Barrier", "Purchase/Tutorial")));
    const double floorPrice = process.GetFloorPrice(0);
    EXPECT_EQ(TextAt(Declared("Barrier", "Purchase/Cash/Price")), Currencies::Convert(floorPrice));
    ASSERT_TRUE(Click(Declared("Barrier", "Purchase/Cash")));
    cash -= floorPrice;
    ExpectMoney(cash, diamonds);
    ASSERT_EQ(Floors(), 1);
    EXPECT_TRUE(Hub().IsDoneTutorial(1));
    EXPECT_FALSE(Shown(Declared("Barrier", "Purchase/Tutorial")));
    EXPECT_TRUE(Shown(Floor(0) + "/Tutorial2"));

    // Step 2: the tap sends the cook to the stove; its load lands on the floor's stock after
    // two walks and the cooking.
    auto* floor = ComponentAt<production::KitchenController>(Floor(0));
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->transporterController.size(), 1u);
    const economy::KitchenProperties kitchen = KitchenAt(0, 1);
    const float walk = kitchen.walkingSpeed * floor->transporterController[0]->movement;
    const double cycle = 2.0 * KitchenDistance() / walk +
                         static_cast<float>(kitchen.transporterCapacity / kitchen.workingSpeed);
    ASSERT_TRUE(Click(Floor(0) + "/Start"));
    EXPECT_TRUE(Hub().IsDoneTutorial(2));
    EXPECT_FALSE(Shown(Floor(0) + "/Tutorial2"));
    const double started = game->Loop().Time().Now();
    ASSERT_TRUE(PlayUntil([&] { return floor->Stock() > 0.0; }, cycle + 2.0));
    const double took = game->Loop().Time().Now() - started;
    EXPECT_GE(took, cycle - kFrame);
    EXPECT_LE(took, cycle + 6 * kFrame) << "two walks and one cooking, a frame or two each late";
    EXPECT_EQ(floor->Stock(), kitchen.transporterCapacity);
    EXPECT_EQ(TextAt(Floor(0) + "/Stock"), Currencies::Convert(kitchen.transporterCapacity));
    EXPECT_TRUE(Shown(Declared("Elevator", "Tutorial3")));
    ExpectMoney(cash, diamonds);

    // Step 3: one trip takes the stock, up to the cabin's load, to the top.
    auto* elevator = ComponentAt<production::ElevatorController>(kElevator);
    ASSERT_NE(elevator, nullptr);
    const economy::ElevatorProperties shaft = ElevatorAt(1, 1);
    const double carried = std::min(kitchen.transporterCapacity, shaft.load);
    ASSERT_TRUE(Click(Declared("Elevator", "Tap")));
    EXPECT_TRUE(Hub().IsDoneTutorial(3));
    ASSERT_TRUE(PlayUntil([&] { return elevator->Stock() > 0.0; }, 30.0));
    EXPECT_EQ(elevator->Stock(), carried);
    EXPECT_EQ(floor->Stock(), kitchen.transporterCapacity - carried);
    EXPECT_EQ(TextAt(Declared("Elevator", "Stock")), Currencies::Convert(carried));
    EXPECT_TRUE(Shown(Declared("Restaurant", "Tutorial4")));
    ExpectMoney(cash, diamonds);

    // Step 4: the waiters carry what is at the top to the counter, where it becomes cash,
    // with no boost running.
    auto* restaurant = ComponentAt<production::RestaurantController>(kRestaurant);
    ASSERT_NE(restaurant, nullptr);
    const economy::RestaurantProperties counter = RestaurantAt(1);
    ASSERT_EQ(restaurant->waiterController.size(), static_cast<size_t>(counter.waiter));
    const double served =
        std::min(carried, static_cast<double>(counter.waiter) * counter.loadPerWaiter);
    ASSERT_EQ(Hub().boostManager->TotalEffective(), 1);
    ASSERT_TRUE(Click(Declared("Restaurant", "Tap")));
    EXPECT_TRUE(Hub().IsDoneTutorial(4));
    ASSERT_TRUE(PlayUntil([&] { return Record().cash == cash + served; }, 30.0))
        << "cash " << Record().cash << ", expected " << cash + served;
    cash += served;
    ExpectMoney(cash, diamonds);
    EXPECT_EQ(elevator->Stock(), carried - served);
    EXPECT_TRUE(Shown(Floor(0) + "/Tutorial5")) << "the counter's first cash points at managers";
    Play(5.0);
    ExpectMoney(cash, diamonds);  // without managers nothing runs on

    // The first loop pays for a level of the floor.
    ASSERT_TRUE(Click(Floor(0) + "/Upgrade"));
    const std::string panel = Declared("KitchenPopup", "Window");
    ASSERT_TRUE(Shown(Declared("KitchenPopup")));
    EXPECT_EQ(TextAt(panel + "/Title"), Text("kitchenlv") + "1");
    const double upgrade = process.GetUpgradePrice(1, 1, 0, Location::Kitchen, 0);
    EXPECT_EQ(TextAt(panel + "/Upgrade/Price"), Currencies::Convert(upgrade));
    ASSERT_LE(upgrade, cash);
    ASSERT_TRUE(Click(panel + "/Upgrade"));
    cash -= upgrade;
    diamonds += process.GetDiamondBonus(2, 1, Location::Kitchen);
    ExpectMoney(cash, diamonds);
    EXPECT_EQ(Current().kitchen[0].level, 2);
    EXPECT_EQ(TextAt(panel + "/Title"), Text("kitchenlv") + "2");
    EXPECT_EQ(floor->kitchenProperties.transporterCapacity, KitchenAt(0, 2).transporterCapacity);
    ASSERT_TRUE(Click(panel + "/Close"));
    EXPECT_FALSE(Shown(Declared("KitchenPopup")));
}

// Tapping through every level and floor to the first barrier proves nothing the first loop
// has not: after that loop the cash box is stocked through the save, with exactly what the
// purchases below cost, and the rest is bought with taps.
TEST_F(ProductionPlayTest, FloorsBoughtDownToTheBarrierWhichIsPaidCutShortAndFinished) {
    Launch();
    ASSERT_TRUE(Click(Declared("Barrier", "Purchase/Cash")));
    ASSERT_TRUE(Click(Floor(0) + "/Start"));
    auto* floor = ComponentAt<production::KitchenController>(Floor(0));
    ASSERT_TRUE(PlayUntil([&] { return floor->Stock() > 0.0; }, 20.0));
    auto* elevator = ComponentAt<production::ElevatorController>(kElevator);
    ASSERT_TRUE(Click(Declared("Elevator", "Tap")));
    ASSERT_TRUE(PlayUntil([&] { return elevator->Stock() > 0.0; }, 30.0));
    ASSERT_TRUE(Click(Declared("Restaurant", "Tap")));
    const double before = Record().cash;
    ASSERT_TRUE(PlayUntil([&] { return Record().cash > before; }, 20.0));
    Play(5.0);
    const double leftOver = Record().cash;

    const int32_t step = configuration.kitchen.barrierStep;
    ASSERT_GT(step, 1);
    const double restaurantTen = process.GetUpgradePrice(1, 10, 0, Location::Restaurant, 0);
    double needed = restaurantTen;
    for (int32_t n = 1; n <= step; ++n) {
        needed += process.GetFloorPrice(n);  // the floors, and the one after the barrier
    }
    const double barrierPrice = process.GetFloorPrice(step) /
                                static_cast<double>(configuration.kitchen.unlockBarrierFactor);
    needed += barrierPrice;
    game->Quit();
    std::optional<state::Database> save = StoredSave();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->cash, leftOver);
    save->cash = leftOver + needed;
    StoreSave(*save);
    Launch();
    double cash = leftOver + needed;
    int32_t diamonds = Record().diamond;
    ExpectMoney(cash, diamonds);

    // Ten restaurant levels at once cross a bonus level and pay its diamonds.
    ASSERT_TRUE(Click(Declared("Restaurant", "Upgrade")));
    const std::string panel = Declared("RestaurantPopup", "Window");
    ASSERT_TRUE(Click(panel + "/Steps/x10"));
    EXPECT_EQ(TextAt(panel + "/Upgrade/Price"), Currencies::Convert(restaurantTen));
    const int32_t bonus = process.GetDiamondBonus(11, 1, Location::Restaurant);
    ASSERT_GT(bonus, 0) << "the balancing has a bonus level within the first ten";
    EXPECT_TRUE(Shown(panel + "/Level/Bonus"));
    EXPECT_EQ(TextAt(panel + "/Level/Bonus"), "+" + std::to_string(bonus));
    ASSERT_TRUE(Click(panel + "/Upgrade"));
    cash -= restaurantTen;
    diamonds += bonus;
    ExpectMoney(cash, diamonds);
    EXPECT_EQ(Current().restaurant.level, 11);
    ASSERT_TRUE(Click(panel + "/Close"));

    // Floors one by one, each at its own price, until the barrier stands in the way.
    for (int32_t n = 1; n < step; ++n) {
        SCOPED_TRACE("floor " + std::to_string(n));
        ASSERT_TRUE(Shown(kPurchase));
        const double price = process.GetFloorPrice(n);
        EXPECT_EQ(TextAt(Declared("Barrier", "Purchase/Cash/Price")), Currencies::Convert(price));
        ASSERT_TRUE(Click(Declared("Barrier", "Purchase/Cash")));
        cash -= price;
        ExpectMoney(cash, diamonds);
        EXPECT_EQ(Floors(), n + 1);
        EXPECT_NE(Find(Floor(n)), nullptr);
    }
    ASSERT_EQ(Floors(), Barrier().nextBarrierFloor);
    EXPECT_FALSE(Shown(kPurchase));
    ASSERT_TRUE(Shown(kLocked));
    EXPECT_EQ(TextAt(Declared("Barrier", "Blocked/Locked/Pay/Price")),
              Currencies::Convert(barrierPrice));
    EXPECT_EQ(TextAt(Declared("Barrier", "Blocked/Locked/Time")),
              Durations::Convert(FirstBarrierRow().unlockDuration));

    // Paying starts the clearing at its full time.
    ASSERT_TRUE(Click(Declared("Barrier", "Blocked/Locked/Pay")));
    cash -= barrierPrice;
    ExpectMoney(cash, diamonds);
    EXPECT_EQ(Barrier().state, BarrierState::Process);
    ASSERT_TRUE(Shown(kClearing));
    EXPECT_EQ(TextAt(Declared("Barrier", "Blocked/Clearing/Progress/Remaining")),
              Durations::Convert(FirstBarrierRow().unlockDuration));
    EXPECT_EQ(TextAt(Declared("Barrier", "Blocked/Clearing/Video/Price")),
              "-" + Durations::Convert(FirstBarrierRow().reduceProcessTime));

    // A video takes its time off. The countdown goes on while it plays and may tick in the
    // frame it ends, so the cut is its time, or its time and that one second.
    auto* ads = advertisement::AdsControl::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return ads->GetRewardAvailable(); }, 60.0));
    ASSERT_TRUE(Click(Declared("Barrier", "Blocked/Clearing/Video")));
    const int32_t reduce = FirstBarrierRow().reduceProcessTime;
    int32_t cut = 0;
    ASSERT_TRUE(PlayUntil(
        [&, last = Barrier().unlockRemaining]() mutable {
            cut = last - Barrier().unlockRemaining;
            last = Barrier().unlockRemaining;
            return cut > 1;
        },
        60.0));
    EXPECT_GE(cut, reduce);
    EXPECT_LE(cut, reduce + 1);
    EXPECT_EQ(Barrier().state, BarrierState::Process);
    ExpectMoney(cash, diamonds);

    // At each tick the finish button shows the diamonds of the time left before the tick.
    ASSERT_TRUE(PlayUntil(
        [&, last = Barrier().unlockRemaining] { return Barrier().unlockRemaining != last; }, 2.0));
    EXPECT_EQ(TextAt(Declared("Barrier", "Blocked/Clearing/Finish/Price")),
              std::to_string(BarrierDiamonds(Barrier().unlockRemaining + 1)));
    const int32_t finish = BarrierDiamonds(Barrier().unlockRemaining);
    ASSERT_GT(finish, 0);
    ASSERT_LE(finish, diamonds);
    ASSERT_TRUE(Click(Declared("Barrier", "Blocked/Clearing/Finish")));
    ASSERT_TRUE(Shown(Declared("Confirm")));
    EXPECT_EQ(TextAt(Declared("Confirm", "Window/Text")),
              "Remove the barrier now for " + std::to_string(finish) + " diamonds?");
    ASSERT_TRUE(Click(Declared("Confirm", "Window/Apply")));
    diamonds -= finish;
    ExpectMoney(cash, diamonds);
    EXPECT_EQ(Barrier().state, BarrierState::Unlocked);
    EXPECT_EQ(Barrier().nextBarrierFloor, 2 * step);
    EXPECT_TRUE(Shown(kCleared));
    Play(2.0);
    EXPECT_EQ(Barrier().state, BarrierState::Unlocked) << "the stopped countdown ends nothing";

    // Acknowledged, the next floor is on offer again and is bought like the others.
    ASSERT_TRUE(Click(Declared("Barrier", "Blocked/Cleared/Continue")));
    EXPECT_EQ(Barrier().state, BarrierState::Locked);
    ASSERT_TRUE(Shown(kPurchase));
    EXPECT_FALSE(Shown(Declared("Barrier", "Blocked")));
    const double next = process.GetFloorPrice(step);
    EXPECT_EQ(TextAt(Declared("Barrier", "Purchase/Cash/Price")), Currencies::Convert(next));
    ASSERT_TRUE(Click(Declared("Barrier", "Purchase/Cash")));
    cash -= next;
    ExpectMoney(cash, diamonds);
    EXPECT_DOUBLE_EQ(cash, leftOver) << "the prepared cash bought exactly what it was meant for";
    EXPECT_EQ(Floors(), step + 1);
    EXPECT_NE(Find(Floor(step)), nullptr);
    EXPECT_EQ(Barrier().nextBarrierFloor, 2 * step);
}

}  // namespace
