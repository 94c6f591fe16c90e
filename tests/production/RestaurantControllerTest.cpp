// The counter and its waiters: what a handover earns and shows, what a waiter takes from the
// elevator and when, how many waiters there are and where they rest, taps, the manager, the
// indicators and the counter's tutorial steps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "RestaurantFixture.h"
#include "economy/Enumerations.h"

namespace {

using production::WaiterController;
using ::testing::ElementsAre;

// Adds to the fixture the three small readings of a waiter that the tests below share, so that
// "carrying", "at the elevator" and "seconds of a wait" mean the same thing in each of them.
class RestaurantControllerTest : public RestaurantFixture {
protected:
    // A load counts from the moment it leaves the elevator's stock. The tests wait on this to know
    // that the taking is over and the way back has begun.
    bool Carrying(const WaiterController& waiter) const { return waiter.totalCashTransfer > 0.0; }

    bool AtElevatorSide(const WaiterController& waiter) const {
        // An exact comparison is enough because a walk ends on the marker itself. Were a walk to
        // stop merely close to it, ArrivalTest would never see the waiter arrive.
        return waiter.myselfTransform->position == waiter.exploitedPoint;
    }

    // Seconds of a taking or handing-over wait for `amount`, as the waiter narrows them.
    float HandlingSeconds(double amount) const {
        // The division runs in double and is narrowed once at the end. This lets the tests compare
        // the result with loadingTime by EXPECT_EQ instead of with a tolerance.
        return static_cast<float>(amount / restaurant->restaurantProperties.loadingSpeed);
    }
};

// ---- handovers ---------------------------------------------------------------------------

struct HandoverCase {
    int32_t multiplier;  // 0: no boosts wired at all
    double earned;
    std::string shown;
};

class HandoverTest : public RestaurantControllerTest,
                     public ::testing::WithParamInterface<HandoverCase> {};

// Follows one load of 100 through its whole trip and checks the stock, the waiter's label, the
// cash and the pop-up at each stage. The multiplier may touch only the cash and the pop-up, so the
// waiter still carries and shows 100 in the x3 case.
TEST_P(HandoverTest, TheCounterEarnsTheLoadTimesTheIncomeMultiplierAndShowsIt) {
    const HandoverCase& c = GetParam();
    Current().elevator.cash = 100.0;
    // The start has to come before the load skill is set below, because it puts loadExpansionBoost
    // back to 1. With the skill at 2 the level 1 cap of 60 becomes 120, which is enough for all
    // 100.
    StartGame();
    if (c.multiplier == 0) {
        // A game without a boost manager must earn the plain load, the same as a multiplier of 1.
        game->boostManager = nullptr;
    } else {
        boosts.multiplier = c.multiplier;
    }
    // The load skill lets one waiter take all 100 at level 1.
    restaurant->boostController.loadExpansionBoost = 2.0f;

    restaurant->StartTransport();
    ASSERT_GE(StepUntil([&] { return Carrying(Waiter(0)); }), 0);
    EXPECT_EQ(Waiter(0).totalCashTransfer, 100.0);
    // The stock drops when the waiter takes the load, not when the counter earns it. Between the
    // two moments the money exists only in totalCashTransfer.
    EXPECT_EQ(ElevatorStock(), 0.0);
    EXPECT_EQ(Waiter(0).cashText->Text(), "100");
    EXPECT_TRUE(Waiter(0).cashText->GetNode().IsShown());
    EXPECT_EQ(Cash(), 0.0);  // money only at the counter
    EXPECT_TRUE(PopUps().empty());

    // Stops in the very frame the cash arrives, so the pop-up is looked at while it is still on
    // show.
    ASSERT_GE(StepUntil([&] { return Cash() > 0.0; }), 0);
    EXPECT_EQ(Cash(), c.earned);
    const std::vector<const engine::Node*> popUps = PopUps();
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(PopUpText(*popUps[0]), c.shown);
    EXPECT_FALSE(Waiter(0).cashText->GetNode().IsShown());

    // The walk back to rest must not pay again, so the cash is compared once more after the cycle
    // has ended.
    ASSERT_GE(StepUntil([&] { return AllResting(); }), 0);
    EXPECT_EQ(Cash(), c.earned);
}

// The x3 row earns 100 * 3 = 300, and the pop-up shows the multiplied sum rather than the load.
INSTANTIATE_TEST_SUITE_P(Multipliers, HandoverTest,
                         ::testing::Values(HandoverCase{0, 100.0, "100"},
                                           HandoverCase{1, 100.0, "100"},
                                           HandoverCase{3, 300.0, "300"}));

// Shows that the handover reads the loading speed when it begins, not when the trip began: the
// speed is doubled halfway through the trip and the wait at the counter must be half as long.
TEST_F(RestaurantControllerTest, TheHandoverLastsTheLoadAtTheLoadingSpeedOfTheMoment) {
    Current().elevator.cash = 60.0;
    StartGame();
    restaurant->StartTransport();
    // Waiting for the load first matters for the position check below. The first waiter rests on
    // the counter itself, so before it sets out its position already equals gatheringPoint.
    ASSERT_GE(StepUntil([&] { return Carrying(Waiter(0)); }), 0);
    restaurant->boostController.loadingSpeedBoost = 2.0f;
    ASSERT_GE(
        StepUntil([&] { return Waiter(0).myselfTransform->position == Waiter(0).gatheringPoint; }),
        0);
    // The count starts in the frame that reaches the counter and ends in the frame that pays, so
    // it covers the handover alone and no walking.
    const int handing = StepUntil([&] { return Cash() > 0.0; });
    // The walk ends in the frame after its last step; then whole frames until the wait of 60
    // at twice the loading speed is over.
    const double seconds = 60.0 / (restaurant->restaurantProperties.loadingSpeed * 2.0);
    // The small 1e-6 absorbs rounding noise in the quotient. A wait of exactly 30 frames that
    // computes as 30.0000001 would otherwise be rounded up to 31.
    EXPECT_EQ(handing, 1 + static_cast<int>(std::ceil(seconds / kFrame - 1e-6)));
}

// ---- taking from the elevator ------------------------------------------------------------

struct ArrivalCase {
    double stock;
    bool waits;
    std::string clip;  // what the figure plays in the frame after arriving
};

class ArrivalTest : public RestaurantControllerTest,
                    public ::testing::WithParamInterface<ArrivalCase> {};

// With an empty elevator the waiter turns round at once, and neither the effect nor the taker
// count may react, not even for one frame. That is why both are sampled throughout the trip
// instead of being read at the end.
TEST_P(ArrivalTest, AWaiterWaitsAtTheElevatorOnlyForStockAndCountsAsATakerOnlyThen) {
    const ArrivalCase& c = GetParam();
    Current().elevator.cash = c.stock;
    StartGame();
    restaurant->StartTransport();
    WaiterController& waiter = Waiter(0);
    bool effectShown = false;
    int mostTakers = 0;
    // Keeps the peak of both readings. It has to run after every frame stepped here, inside both
    // predicates and after the single Step, or a short flicker of the effect could slip by unseen.
    auto watch = [&] {
        effectShown = effectShown || elevator->productFX->IsShown();
        mostTakers = std::max(mostTakers, elevator->processCount);
    };

    ASSERT_GE(StepUntil([&] {
                  watch();
                  return AtElevatorSide(waiter);
              }),
              0);
    // The decision shows one frame after the arrival: with stock the waiter is still in place,
    // without it the waiter has already begun to walk back.
    Step();
    watch();
    EXPECT_EQ(AtElevatorSide(waiter), c.waits);
    EXPECT_EQ(waiter.animator->ClipName(), c.clip);

    ASSERT_GE(StepUntil([&] {
                  watch();
                  return AllResting();
              }),
              0);
    EXPECT_EQ(effectShown, c.waits);
    EXPECT_EQ(mostTakers, c.waits ? 1 : 0);
    EXPECT_EQ(elevator->processCount, 0);
    EXPECT_FALSE(elevator->productFX->IsShown());
    // A stock of 30 is below the cap of 60, so one trip carries all of it and the cash ends equal
    // to the stock. An empty trip earns 0.
    EXPECT_EQ(Cash(), c.stock);
    EXPECT_EQ(waiter.myselfTransform->position, waiter.restingPosition);
    EXPECT_EQ(waiter.animator->ClipName(), WaiterController::kRest);
}

INSTANTIATE_TEST_SUITE_P(Stocks, ArrivalTest,
                         ::testing::Values(ArrivalCase{0.0, false, "Run_01"},
                                           ArrivalCase{30.0, true, "Idle_02"}));

struct DuringWaitCase {
    double stock;
    double change;  // added to the elevator's stock while the waiter takes
    double carried;
    double left;
};

class DuringWaitTest : public RestaurantControllerTest,
                       public ::testing::WithParamInterface<DuringWaitCase> {};

// The stock changes while the waiter is taking. The length of the wait keeps to the amount seen on
// arrival, but the load is worked out afresh when the wait ends.
TEST_P(DuringWaitTest, TheAmountIsReadAgainAfterTheWaitAndHeldToTheCap) {
    const DuringWaitCase& c = GetParam();
    Current().elevator.cash = c.stock;
    StartGame();
    const double cap = restaurant->restaurantProperties.loadPerWaiter;
    // The rows of the table are worked out for a cap of 60. If the balancing changes, the test
    // stops here instead of failing on figures further down.
    ASSERT_EQ(cap, 60.0);
    restaurant->StartTransport();
    WaiterController& waiter = Waiter(0);
    // A processCount of 1 marks the taking itself: the waiter has been timed but has not touched
    // the stock yet, which is the moment to change it.
    ASSERT_GE(StepUntil([&] { return elevator->processCount == 1; }), 0);
    // The wait was timed on what was there on arrival.
    EXPECT_EQ(waiter.loadingTime, HandlingSeconds(std::min(c.stock, cap)));
    // SetCash adds its argument to the stock rather than replacing it, so a negative change lowers
    // it.
    elevator->SetCash(c.change);

    ASSERT_GE(StepUntil([&] { return elevator->processCount == 0; }), 0);
    EXPECT_EQ(waiter.totalCashTransfer, c.carried);
    EXPECT_EQ(ElevatorStock(), c.left);
    // The clip follows what was really taken. A waiter whose stock vanished during the wait walks
    // back with the empty-handed Run_01.
    EXPECT_EQ(waiter.animator->ClipName(), c.carried > 0.0 ? "Run_02" : "Run_01");
    ASSERT_GE(StepUntil([&] { return AllResting(); }), 0);
    EXPECT_EQ(Cash(), c.carried);
}

// First row: 40 + 200 = 240 at the end of the wait, of which 60 are carried and 180 stay. Third
// row: 40 - 10 = 30, all carried. Last row: nothing is left, so the trip earns nothing.
INSTANTIATE_TEST_SUITE_P(Stocks, DuringWaitTest,
                         ::testing::Values(DuringWaitCase{40.0, 200.0, 60.0, 180.0},
                                           DuringWaitCase{100.0, 0.0, 60.0, 40.0},
                                           DuringWaitCase{40.0, -10.0, 30.0, 0.0},
                                           DuringWaitCase{40.0, -40.0, 0.0, 0.0}));

// A waiting waiter reserves nothing. Both see the full 150 on arrival, and whoever finishes later
// gets what remains, here 50 after a wait timed for 100.
TEST_F(RestaurantControllerTest, TwoWaitersOnOneStockTakeInTheOrderTheyFinish) {
    Current().restaurant.level = 10;
    Current().elevator.cash = 150.0;
    StartGame();
    ASSERT_EQ(restaurant->waiterController.size(), 2u);
    // A counter whose waiters carry 100 each.
    restaurant->restaurantProperties.loadPerWaiter = 100.0;

    restaurant->StartTransport();
    // Both must be taking at the same time; otherwise the second would be timed on a stock the
    // first had already reduced.
    ASSERT_GE(StepUntil([&] { return elevator->processCount == 2; }), 0);
    EXPECT_TRUE(elevator->productFX->IsShown());
    // Both waits were timed on a full load, but the nearer waiter arrived first.
    EXPECT_EQ(Waiter(0).loadingTime, HandlingSeconds(100.0));
    EXPECT_EQ(Waiter(1).loadingTime, HandlingSeconds(100.0));

    // Waiter(1) rests 0.3 to the left of the counter, on the elevator's side, so it arrives and
    // finishes first and takes 100 of the 150.
    ASSERT_GE(StepUntil([&] { return elevator->processCount == 1; }), 0);
    EXPECT_EQ(Waiter(1).totalCashTransfer, 100.0);
    EXPECT_EQ(Waiter(0).totalCashTransfer, 0.0);
    // The effect belongs to all takers together: it stays on while one is still there and goes off
    // with the last.
    EXPECT_TRUE(elevator->productFX->IsShown());

    ASSERT_GE(StepUntil([&] { return elevator->processCount == 0; }), 0);
    EXPECT_EQ(Waiter(0).totalCashTransfer, 50.0);
    EXPECT_EQ(ElevatorStock(), 0.0);
    EXPECT_FALSE(elevator->productFX->IsShown());
    ASSERT_GE(StepUntil([&] { return AllResting(); }), 0);
    EXPECT_EQ(Cash(), 150.0);
}

// ---- waiters -----------------------------------------------------------------------------

struct WaiterCountCase {
    int32_t level;
    std::size_t waiters;
};

class WaiterCountTest : public RestaurantControllerTest,
                        public ::testing::WithParamInterface<WaiterCountCase> {};

// The waiters differ only in where they rest. They all share one counter point and one elevator
// point, so a new waiter needs no markers of its own.
TEST_P(WaiterCountTest, EachBonusLevelAddsAWaiterRestingFurtherLeftOfTheCounter) {
    Current().restaurant.level = GetParam().level;
    StartGame();
    ASSERT_EQ(restaurant->waiterController.size(), GetParam().waiters);
    for (std::size_t i = 0; i < GetParam().waiters; ++i) {
        const engine::Node& view = Waiter(i).GetNode();
        EXPECT_EQ(view.Parent(), waiters);
        // The third waiter, index 2, rests at 0.6 left of the counter. The tolerance covers float
        // rounding of the offset, while y is untouched and compared exactly.
        EXPECT_NEAR(view.position.x, kCounter.x - 0.3f * static_cast<float>(i), 1e-6f) << i;
        EXPECT_EQ(view.position.y, kCounter.y);
        EXPECT_EQ(Waiter(i).restingPosition, view.position);
        EXPECT_EQ(Waiter(i).gatheringPoint, kCounter);
        EXPECT_EQ(Waiter(i).exploitedPoint, kElevatorSide);
        EXPECT_TRUE(Waiter(i).isIdle);
    }
}

// The pairs 9 and 10, and 49 and 50, sit on both sides of a bonus level, so a step that comes one
// level early or late is caught.
INSTANTIATE_TEST_SUITE_P(Levels, WaiterCountTest,
                         ::testing::Values(WaiterCountCase{1, 1}, WaiterCountCase{9, 1},
                                           WaiterCountCase{10, 2}, WaiterCountCase{49, 2},
                                           WaiterCountCase{50, 3}, WaiterCountCase{100, 4},
                                           WaiterCountCase{600, 8}));

TEST_F(RestaurantControllerTest, AnUpgradeAddsTheMissingWaitersAndAManagerStartsThem) {
    Current().elevator.cash = 1000.0;
    StartGame();
    // The address is kept to prove that an upgrade leaves the existing waiter alone, as it may be
    // in the middle of a trip.
    production::WaiterController* first = &Waiter(0);
    const double slowLoad = restaurant->restaurantProperties.loadPerWaiter;
    Manage(*restaurantSeat);
    Step();
    EXPECT_FALSE(first->isIdle);

    // Upgrade takes the level from the saved record, so the record is changed first. Going from 1
    // to 50 passes two bonus levels, and a single call must add both waiters.
    Current().restaurant.level = 50;
    restaurant->Upgrade();
    EXPECT_GT(restaurant->restaurantProperties.loadPerWaiter, slowLoad);
    EXPECT_EQ(Text(restaurant->levelText), "Level\n50");
    ASSERT_EQ(restaurant->waiterController.size(), 3u);
    EXPECT_EQ(&Waiter(0), first);
    EXPECT_NEAR(Waiter(2).restingPosition.x, kCounter.x - 0.6f, 1e-6f);
    // One frame is enough for the manager to send the new waiters off, without a tap.
    Step();
    EXPECT_FALSE(Waiter(1).isIdle);
    EXPECT_FALSE(Waiter(2).isIdle);

    // Another upgrade within the same bonus step adds nobody.
    Current().restaurant.level = 51;
    restaurant->Upgrade();
    EXPECT_EQ(restaurant->waiterController.size(), 3u);
}

// Taps in three states are compared: at rest, on the way out and carrying. Only the first starts a
// trip, so one load of 60 leaves the stock at 500 - 60 = 440.
TEST_F(RestaurantControllerTest, TapsWhileWaitersAreUnderWayStartNothingMoreForThem) {
    Current().elevator.cash = 500.0;
    StartGame();
    restaurant->StartTransport();
    Step(50);
    restaurant->StartTransport();
    ASSERT_GE(StepUntil([&] { return Carrying(Waiter(0)); }), 0);
    restaurant->StartTransport();
    ASSERT_GE(StepUntil([&] { return AllResting(); }), 0);
    EXPECT_EQ(ElevatorStock(), 440.0);
    EXPECT_EQ(Cash(), 60.0);
    // Gives a tap that had been remembered the time to start another trip; none may.
    Step(120);
    EXPECT_EQ(Cash(), 60.0);  // resting until the next tap

    RunCycle();
    EXPECT_EQ(ElevatorStock(), 380.0);
    EXPECT_EQ(Cash(), 120.0);
}

TEST_F(RestaurantControllerTest, AManagerRepeatsTheCyclesAndLeavingLetsTheCycleUnderWayFinish) {
    Current().elevator.cash = 1000.0;
    StartGame();
    Manage(*restaurantSeat);  // its assign action starts the resting waiters
    ASSERT_GE(StepUntil([&] { return Cash() == 120.0; }), 0);
    // In the frame of the second handover, 2 * 60 = 120, the waiter is still busy, so with a
    // manager it does not pass through rest here.
    EXPECT_FALSE(Waiter(0).isIdle);

    // Leaving during the third cycle: that load still reaches the counter.
    ASSERT_GE(StepUntil([&] { return ElevatorStock() == 820.0; }), 0);
    // A stock of 820 means that three loads of 60 have been taken and the third is still on its
    // way, so it has to arrive after the manager is gone and bring the cash to 180.
    Unmanage(*restaurantSeat);
    ASSERT_GE(StepUntil([&] { return AllResting(); }), 0);
    EXPECT_EQ(Cash(), 180.0);
    EXPECT_EQ(Waiter(0).animator->ClipName(), WaiterController::kRest);
    Step(600);
    EXPECT_EQ(Cash(), 180.0);
    EXPECT_EQ(ElevatorStock(), 820.0);
}

TEST_F(RestaurantControllerTest, TheFigureFacesTheWayItWalksAndPlaysTheClipOfEachStep) {
    // The second waiter, who rests off the counter and arrives first.
    Current().restaurant.level = 10;
    Current().elevator.cash = 60.0;
    StartGame();
    WaiterController& waiter = Waiter(1);
    const float restingYaw = waiter.animatorTransform->yaw;
    std::vector<std::string> clips;
    std::vector<float> yaws;
    restaurant->StartTransport();
    StepUntil([&] {
        const std::string& clip = waiter.animator->ClipName();
        // Notes a clip only when it differs from the previous one, so each step appears once
        // however many frames it lasts. The yaw is the one of the clip's first frame, which means
        // the figure must turn together with the change of clip.
        if (clips.empty() || clips.back() != clip) {
            clips.push_back(clip);
            // Half a turn either way round is facing back.
            yaws.push_back(std::fabs(waiter.animatorTransform->yaw - restingYaw));
        }
        return AllResting();
    });
    // The steps are the way out, taking, the way back with the load, handing over, the short walk
    // to the resting place and rest. That last walk leads left again, hence the return to yaw 0
    // there.
    EXPECT_THAT(clips, ElementsAre("Run_01", "Idle_02", "Run_02", "Idle_02", "Run_01", "Idle_01"));
    EXPECT_THAT(yaws, ElementsAre(0.0f, 0.0f, 180.0f, 180.0f, 0.0f, 0.0f));
}

// ---- indicators, level and tutorial ------------------------------------------------------

struct IndicatorCase {
    int32_t levels;  // the cash is what that many levels cost
    std::vector<bool> shown;
};

class IndicatorTest : public RestaurantControllerTest,
                      public ::testing::WithParamInterface<IndicatorCase> {};

// The cash is set to exactly the price of the given levels, counted from level 1, so the table
// also shows that having just enough lights an indicator.
TEST_P(IndicatorTest, TheIndicatorsShowWhatTheCashAffords) {
    StartGame();
    const IndicatorCase& c = GetParam();
    const double cash =
        c.levels == 0 ? 0.0
                      : process.GetUpgradePrice(1, c.levels, 0, economy::Location::Restaurant, 0);
    game->SetCash(cash);
    std::vector<bool> shown;
    for (const engine::Node* indicator : restaurant->levelUp) {
        shown.push_back(indicator->IsShown());
    }
    EXPECT_EQ(shown, c.shown) << "cash " << cash;
}

// Five levels still light one indicator, 20 light the second and 100 the third.
INSTANTIATE_TEST_SUITE_P(Levels, IndicatorTest,
                         ::testing::Values(IndicatorCase{0, {false, false, false}},
                                           IndicatorCase{1, {true, false, false}},
                                           IndicatorCase{5, {true, false, false}},
                                           IndicatorCase{20, {true, true, false}},
                                           IndicatorCase{100, {true, true, true}}));

TEST_F(RestaurantControllerTest, StartsWithItsLevelNeutralSkillsAndTheSeatItIsGiven) {
    // The level and the odd skill value are set before the start on purpose: the first must be
    // picked up from the record, the second must be overwritten with the neutral 1.
    Current().restaurant.level = 7;
    restaurant->boostController.loadExpansionBoost = 5.0f;
    StartGame();
    EXPECT_EQ(Text(restaurant->levelText), "Level\n7");
    EXPECT_EQ(restaurant->boostController.loadExpansionBoost, 1.0f);
    EXPECT_EQ(&restaurant->Manager(), restaurantSeat);
    Manage(*restaurantSeat);
    EXPECT_TRUE(restaurant->Manager().HasManager());

    // Without a seat the restaurant still answers, with nobody in it.
    restaurant->managerController = nullptr;
    EXPECT_FALSE(restaurant->Manager().HasManager());
}

TEST_F(RestaurantControllerTest, TheTapCompletesStepFourOnceAndEarningsPointAtTheFirstManager) {
    AddFloors(1);
    CompleteTutorial({1, 2, 3});
    StartGame();
    // The hint for step 4 needs something to collect: steps 1 to 3 are done and the elevator now
    // holds 60.
    elevator->SetCash(60.0);
    ASSERT_TRUE(restaurant->tutorial_4->IsShown());

    // One cycle does two things: the tap completes step 4 and hides its hint, and the money earned
    // brings up the hint on the first floor's manager.
    RunCycle();
    EXPECT_TRUE(Done(4));
    EXPECT_FALSE(restaurant->tutorial_4->IsShown());
    EXPECT_TRUE(Floor(0).tutorial_5->IsShown());

    Floor(0).tutorial_5->Hide();
    // With step 5 done, a second cycle that earns money must leave the hint hidden, and its tap
    // must not write step 4 into the record again.
    game->TutorialDone(5);
    elevator->SetCash(60.0);
    RunCycle();
    EXPECT_FALSE(Floor(0).tutorial_5->IsShown());
    EXPECT_EQ(std::count(database.tutorialCompleted.begin(), database.tutorialCompleted.end(), 4),
              1);
}

TEST_F(RestaurantControllerTest, ATripWithNothingEarnedDoesNotPointAtTheManager) {
    AddFloors(1);
    CompleteTutorial({1, 2, 3, 4});
    StartGame();
    // Hidden by hand so that what is seen after the cycle can come only from the cycle itself,
    // which carries nothing because the elevator is empty.
    Floor(0).tutorial_5->Hide();
    RunCycle();
    EXPECT_FALSE(Floor(0).tutorial_5->IsShown());
    // Step 5 being open shows that the hint stayed away for lack of earnings and not because the
    // step was already done.
    EXPECT_FALSE(Done(5));
}

}  // namespace
