// A kitchen floor and its cooks: how many cooks a level gives and where they stand, what a tap
// and a manager start, what a delivery adds, the labels, the affordable-upgrade indicators,
// the floor's tutorial steps, and a cycle's length against the production formula.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ProductionFixture.h"
#include "economy/Enumerations.h"
#include "economy/GameUtilities.h"
#include "economy/Rounding.h"
#include "engine/Movement.h"

namespace {

using production::KitchenController;
using production::TransporterController;

// Most tests here follow one pattern: fill the save record, StartGame, act on a floor, step the
// loop until something holds, then compare labels, clips or stock. ASSERT_GT(StepUntil(...), 0)
// rules out two outcomes at once: -1 means the awaited state did not come in time, and 0 means it
// held before a frame ran, as with cooks that did not set off.
class KitchenControllerTest : public ProductionFixture {
protected:
    // Reads the floor's current properties, so the value moves with an Upgrade; a test that needs
    // the old capacity has to keep it first.
    double Capacity(int index = 0) { return Floor(index).kitchenProperties.transporterCapacity; }

    // The least cash that buys `levels` levels of floor 0 at `level`.
    double CashFor(int32_t levels, int32_t level) {
        // Asks with a cost reduction of 0, so the amount found fits a floor that has no reduction
        // of its own.
        const auto affords = [&](double cash) {
            return process.GetMaxUpgradeLevel(cash, 0, level, economy::Location::Kitchen, 0);
        };
        // Zero levels are answered here because no cash at all already affords them, and the
        // halving below would stop at a tiny positive amount instead of 0.
        if (levels == 0) {
            return 0.0;
        }
        double low = 0.0;
        double high = 1.0;
        // Doubles until high is enough: for a price of 100 it runs 1, 2, 4 and so on up to 128.
        // The levels asked for must be within reach from `level`, since nothing else ends this
        // loop.
        while (affords(high) < levels) {
            high *= 2.0;
        }
        // Halves the gap while high stays enough and low stays short: between 0 and 128 with a
        // price of 100, 64 and 96 raise low, then 112 lowers high. 200 rounds go past the
        // precision of a double, so no tolerance is needed.
        for (int i = 0; i < 200; ++i) {
            const double middle = (low + high) / 2.0;
            (affords(middle) >= levels ? high : low) = middle;
        }
        // The upper end is the one known to buy the levels; low may be a hair short.
        return high;
    }
};

TEST_F(KitchenControllerTest, EveryBonusLevelReachedAddsACookFurtherRightOfThePickUpPoint) {
    const std::vector<int32_t>& bonus = configuration.kitchen.bonusTransporterLevel;
    ASSERT_GE(bonus.size(), 2u);
    struct Case {
        int32_t level;
        int cooks;
    };
    // The first bonus level is tried from both sides, since the extra cook comes with the level
    // itself and not one later. The top level has passed the whole list, so it gives one cook more
    // than the list has entries.
    const std::vector<Case> cases = {
        {1, 1},
        {bonus[0] - 1, 1},
        {bonus[0], 2},
        {bonus[1], 3},
        {configuration.kitchen.maxLevel, static_cast<int>(bonus.size()) + 1},
    };
    // Floor i gets the level of case i, so one index serves both in the loop below.
    for (const Case& c : cases) {
        AddFloors(1, c.level);
    }
    StartGame();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(cases[i].level));
        const KitchenController& floor = Floor(i);
        ASSERT_EQ(static_cast<int>(floor.transporterController.size()), cases[i].cooks);
        for (int k = 0; k < cases[i].cooks; ++k) {
            const TransporterController& cook = *floor.transporterController[k];
            // Steps of 0.2 from -1 put the first three cooks at -1.0, -0.8 and -0.6. The x is a
            // computed sum and gets a float tolerance; the y is the marker's own and must match
            // exactly.
            EXPECT_FLOAT_EQ(cook.restingPosition.x, kGathering.x + 0.2f * static_cast<float>(k));
            EXPECT_EQ(cook.restingPosition.y, kGathering.y);
            EXPECT_TRUE(cook.isIdle);
        }
    }
}

TEST_F(KitchenControllerTest, AnUpgradeToABonusLevelAddsOneCookThatStartsAtOnceUnderAManager) {
    const int32_t bonus = configuration.kitchen.bonusTransporterLevel[0];
    AddFloors(1, bonus - 1);
    StartGame();
    KitchenController& floor = Floor(0);
    Manage(*floor.managerController);
    ASSERT_EQ(floor.transporterController.size(), 1u);

    // Upgrade takes no level and works from the record, so the record has to change first; the
    // other way round the floor would be worked out for bonus - 1 again.
    floor.kitchenData->level = bonus;
    floor.Upgrade();

    ASSERT_EQ(floor.transporterController.size(), 2u);
    const TransporterController& added = *floor.transporterController[1];
    EXPECT_FLOAT_EQ(added.restingPosition.x, kGathering.x + 0.2f);
    // No frame has run since Upgrade, so the new cook is under way by the time the call returns,
    // without a tap or a second assignment.
    EXPECT_FALSE(added.isIdle);
    EXPECT_EQ(Text(floor.levelText), "Level\n" + std::to_string(bonus));
    EXPECT_EQ(floor.kitchenProperties.transporterCapacity,
              process.GetKitchenProperties(floor.distance, 0, bonus, 1.0f).transporterCapacity);
}

TEST_F(KitchenControllerTest, TapsDuringACycleStartNothingAndATapAfterRestRunsOneMoreCycle) {
    AddFloors(1, configuration.kitchen.bonusTransporterLevel[0]);
    StartGame();
    KitchenController& floor = Floor(0);
    ASSERT_EQ(floor.transporterController.size(), 2u);

    floor.StartWorking();
    Step(20);
    floor.StartWorking();
    floor.StartWorking();
    // One task per working cook. A tap that restarted a busy cook would show here as a third task,
    // or below as a third load.
    EXPECT_EQ(loop.Tasks().Count(), 2u);
    ASSERT_GT(StepUntil([&] { return AllResting(floor); }), 0);
    EXPECT_EQ(floor.Stock(), 2 * Capacity());
    Step(600);
    EXPECT_EQ(floor.Stock(), 2 * Capacity()) << "resting cooks wait for a tap";

    floor.StartWorking();
    ASSERT_GT(StepUntil([&] { return AllResting(floor); }), 0);
    EXPECT_EQ(floor.Stock(), 4 * Capacity());
    EXPECT_EQ(Text(floor.cashText), economy::GameUtilities::Currencies::Convert(4 * Capacity()));
}

TEST_F(KitchenControllerTest, AManagerSeatedWhileTheCooksRestStartsThemAllAndKeepsThemGoing) {
    AddFloors(1, configuration.kitchen.bonusTransporterLevel[1]);
    StartGame();
    KitchenController& floor = Floor(0);
    const double cooks = static_cast<double>(floor.transporterController.size());
    ASSERT_EQ(cooks, 3.0);

    Manage(*floor.managerController);
    // Checked before a frame is stepped: seating the manager sets the resting cooks off by itself.
    for (const TransporterController* cook : floor.transporterController) {
        EXPECT_FALSE(cook->isIdle);
    }
    EXPECT_TRUE(Done(2)) << "a manager's start counts as the floor tap";
    // Nine loads from three cooks. The first round alone would end at three, so reaching nine
    // means the cooks go round again without a tap.
    ASSERT_GT(StepUntil([&] { return floor.Stock() >= 3 * cooks * Capacity(); }), 0);
    // Still one task per cook after several rounds: repeating a cycle must not pile tasks up.
    EXPECT_EQ(loop.Tasks().Count(), 3u);
}

TEST_F(KitchenControllerTest, AManagerLeavingMidCycleLetsEveryCookDeliverItsLoadAndRest) {
    AddFloors(1, configuration.kitchen.bonusTransporterLevel[1]);
    StartGame();
    KitchenController& floor = Floor(0);
    const double cooks = static_cast<double>(floor.transporterController.size());
    // Cook 0 rests at -1, 3.8 units from the stove, against 3.6 and 3.4 for the other two, so it
    // is the last to pick up a load.
    TransporterController& last = *floor.transporterController[0];

    // Off while the cooks carry their first loads (the one resting furthest left is last).
    Manage(*floor.managerController);
    ASSERT_GT(StepUntil([&] { return last.animator->ClipName() == TransporterController::kCarry; }),
              0);
    // Nothing has been delivered yet, so the three loads counted below are the ones in hand when
    // the manager leaves.
    EXPECT_EQ(floor.Stock(), 0.0);
    Unmanage(*floor.managerController);

    ASSERT_GT(StepUntil([&] { return AllResting(floor); }), 0);
    EXPECT_EQ(floor.Stock(), cooks * Capacity());
    // Fifteen more seconds without a manager, to show that nobody sets off again.
    Step(900);
    EXPECT_EQ(floor.Stock(), cooks * Capacity());
    EXPECT_EQ(last.animator->ClipName(), TransporterController::kRest);
    EXPECT_EQ(loop.Tasks().Count(), 0u);
}

TEST_F(KitchenControllerTest, ADeliveryAddsTheCapacityWhateverTheCookingMultiplier) {
    AddFloors(1);
    StartGame();
    KitchenController& floor = Floor(0);
    const economy::KitchenProperties& properties = floor.kitchenProperties;
    TransporterController& cook = *floor.transporterController[0];

    for (const float multiplier : {1.0f, 2.0f, 3.5f}) {
        SCOPED_TRACE("cooking multiplier " + std::to_string(multiplier));
        floor.boostController.cookingSpeedBoost = multiplier;
        // Stock carries over from one multiplier to the next, so a delivery is measured as a
        // difference.
        const double before = floor.Stock();
        floor.StartWorking();
        ASSERT_GT(
            StepUntil([&] { return cook.animator->ClipName() == TransporterController::kCook; }),
            0);
        // The multiplier shortens the time and leaves the load alone: at 2 the same capacity cooks
        // in half the time. The division is done in double and narrowed once, because the
        // comparison is exact.
        EXPECT_EQ(cook.cookingTime,
                  static_cast<float>(properties.transporterCapacity /
                                     (properties.workingSpeed * static_cast<double>(multiplier))));
        ASSERT_GT(StepUntil([&] { return cook.isIdle; }), 0);
        EXPECT_EQ(floor.Stock() - before, properties.transporterCapacity);
    }
}

TEST_F(KitchenControllerTest, ALoadIsWorthTheCapacityOfTheMomentItIsDelivered) {
    AddFloors(1, 5);
    StartGame();
    KitchenController& floor = Floor(0);
    TransporterController& cook = *floor.transporterController[0];

    floor.StartWorking();
    ASSERT_GT(StepUntil([&] { return cook.animator->ClipName() == TransporterController::kCook; }),
              0);
    // The upgrade lands while the cook is at the stove, with a load begun at level 5.
    floor.kitchenData->level = 6;
    floor.Upgrade();
    ASSERT_GT(StepUntil([&] { return cook.isIdle; }), 0);
    const double upgraded =
        process.GetKitchenProperties(floor.distance, 0, 6, 1.0f).transporterCapacity;
    // Without a difference between levels 5 and 6 the last check would pass whichever moment
    // counted.
    ASSERT_NE(upgraded,
              process.GetKitchenProperties(floor.distance, 0, 5, 1.0f).transporterCapacity);
    EXPECT_EQ(floor.Stock(), upgraded);
}

TEST_F(KitchenControllerTest, ACookWalksCooksCarriesAndRestsFacingTheWayItGoes) {
    AddFloors(1, configuration.kitchen.bonusTransporterLevel[0]);
    StartGame();
    KitchenController& floor = Floor(0);
    // The second cook rests right of the pick-up point, so its walk home is a real one.
    TransporterController& cook = *floor.transporterController[1];
    // Two separate factors act on the walk, 1.5 x 0.8 = 1.2 times the floor's speed. Both are set
    // before the tap because the cook's speed is checked straight after it.
    floor.boostController.walkingSpeedBoost = 1.5f;
    cook.movement = 0.8f;

    // What the figure shows at one moment. The defaulted comparison covers clip and yaw, so a turn
    // without a new clip counts as a phase of its own.
    struct Phase {
        std::string clip;
        float yaw;
        bool operator==(const Phase&) const = default;
    };
    std::vector<Phase> phases;
    // Keeps changes and drops repeats, so a long walk folds into one entry and the list does not
    // depend on how many frames a phase lasts.
    const auto record = [&] {
        const Phase now{cook.animator->ClipName(), cook.animatorTransform->yaw};
        if (phases.empty() || !(phases.back() == now)) {
            phases.push_back(now);
        }
    };
    // Recorded before and after the tap with no step between, so the resting pose and the
    // immediate start of the walk both get in.
    record();
    floor.StartWorking();
    record();
    EXPECT_EQ(cook.walkingSpeed, floor.kitchenProperties.walkingSpeed * 1.5f * 0.8f);
    while (!cook.isIdle) {
        Step();
        record();
    }
    // Rest, walk right to the stove, cook, carry left with the figure turned by 180, walk right
    // again from the pick-up point at -1.0 to the resting place at -0.8, rest.
    const std::vector<Phase> expected = {
        {"Idle_01", 0.0f},  {"Run_01", 0.0f}, {"Idle_02", 0.0f},
        {"Run_02", 180.0f}, {"Run_01", 0.0f}, {"Idle_01", 0.0f},
    };
    ASSERT_EQ(phases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(phases[i].clip, expected[i].clip) << "phase " << i;
        EXPECT_EQ(phases[i].yaw, expected[i].yaw) << "phase " << i;
    }
    EXPECT_EQ(cook.GetNode().position, cook.restingPosition);
    EXPECT_EQ(cook.animator->Speed(), 1.0f);
}

TEST_F(KitchenControllerTest, AManagedCycleLastsAsLongAsTheProductionFormulaSays) {
    AddFloors(1);
    StartGame();
    KitchenController& floor = Floor(0);
    const economy::KitchenProperties& properties = floor.kitchenProperties;
    // Cooking time plus the way there and back, 3.8 units each. A load of 10 cooked at 5 a second
    // and a walk of 2 units a second would give 2 + 3.8 = 5.8 seconds, or 348 frames.
    const double seconds =
        properties.transporterCapacity / properties.workingSpeed +
        static_cast<double>((floor.distance + floor.distance) / properties.walkingSpeed);
    const double idealFrames = seconds / kFrame;

    Manage(*floor.managerController);
    std::vector<int> cycles;
    double stock = floor.Stock();
    int frames = 0;
    // The cap holds for one delivery, as frames restarts with each: 36,000 frames are ten minutes.
    // Running into it leaves fewer than four entries, which the assertion after the loop reports.
    while (cycles.size() < 4 && frames < 60 * 600) {
        Step();
        ++frames;
        // Nothing in this test starts the elevator, so a change in stock is a delivery.
        if (floor.Stock() != stock) {
            stock = floor.Stock();
            cycles.push_back(frames);
            frames = 0;
        }
    }
    ASSERT_EQ(cycles.size(), 4u);
    // The first one starts at the pick-up point too, so every delivery is one whole cycle.
    for (const int cycle : cycles) {
        // Each of the three waits ends on a frame boundary, so at most a frame late.
        EXPECT_GE(cycle, idealFrames);
        // With 348 ideal frames, 348 to 350 pass: three waits, each rounded up to a frame, add
        // less than three frames together.
        EXPECT_LT(cycle, idealFrames + 3.0);
        // The floor's extraction figure is a rounded rate per second, so the rate measured from
        // whole frames has to round to the same number despite the extra frames.
        EXPECT_EQ(economy::Rounding::RoundEven(properties.transporterCapacity / (cycle * kFrame)),
                  properties.totalExtraction);
    }
}

TEST_F(KitchenControllerTest, ShowsFloorsFromOneWithTheirStockAndLevel) {
    AddFloors(1, 1, 0.0);
    AddFloors(1, 7, 1500.0);
    AddFloors(1, 12, 42.0);
    StartGame();

    const std::vector<std::vector<std::string>> expected = {
        {"1", "0", "Level\n1"}, {"2", "1.5K", "Level\n7"}, {"3", "42", "Level\n12"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const KitchenController& floor = Floor(i);
        EXPECT_EQ(floor.kitchenData->floor, static_cast<int32_t>(i));
        EXPECT_EQ(Text(floor.floorText), expected[i][0]);
        EXPECT_EQ(Text(floor.cashText), expected[i][1]);
        EXPECT_EQ(Text(floor.levelText), expected[i][2]);
        EXPECT_EQ(floor.distance, engine::Movement::Distance(kGathering, kStove));
        EXPECT_EQ(floor.kitchenProperties.totalExtraction,
                  process
                      .GetKitchenProperties(floor.distance, static_cast<int32_t>(i),
                                            floor.kitchenData->level, 1.0f)
                      .totalExtraction);
    }
}

TEST_F(KitchenControllerTest, IndicatorsLightForOneTenAndFiftyAffordableLevels) {
    AddFloors(1, 3);
    StartGame();
    KitchenController& floor = Floor(0);
    struct Case {
        int32_t levels;
        std::array<bool, 3> shown;
    };
    // Both sides of the upper thresholds are tried, 9 and 10, then 49 and 50. The closing 0 comes
    // right after the full row, so the indicators must also go out again.
    const std::vector<Case> cases = {
        {0, {false, false, false}}, {1, {true, false, false}}, {9, {true, false, false}},
        {10, {true, true, false}},  {49, {true, true, false}}, {50, {true, true, true}},
        {0, {false, false, false}},
    };
    for (const Case& c : cases) {
        const double cash = CashFor(c.levels, 3);
        // Confirms that the amount buys exactly this many levels; if it bought more, the row would
        // test another case than it names.
        ASSERT_EQ(process.GetMaxUpgradeLevel(cash, 0, 3, economy::Location::Kitchen, 0), c.levels);
        game->onCashChange.Raise(cash);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(floor.levelUp[i]->IsShown(), c.shown[i])
                << c.levels << " levels, indicator " << i;
        }
    }

    // The floor's cost reduction makes the same cash go further.
    const double cash = CashFor(9, 3);
    ASSERT_GT(process.GetMaxUpgradeLevel(cash, 50, 3, economy::Location::Kitchen, 0), 9);
    game->onCashChange.Raise(cash);
    EXPECT_FALSE(floor.levelUp[1]->IsShown());
    floor.boostController.upgradeCostReduced = 50;
    // The same cash is raised again so that the floor works its indicators out with the new
    // reduction.
    game->onCashChange.Raise(cash);
    EXPECT_TRUE(floor.levelUp[1]->IsShown());
}

TEST_F(KitchenControllerTest, TheFirstTapCompletesTheFloorStepAndHidesItsHint) {
    AddFloors(1);
    StartGame();
    KitchenController& floor = Floor(0);
    EXPECT_TRUE(floor.tutorial_2->IsShown());
    EXPECT_FALSE(floor.tutorial_5->IsShown());

    floor.StartWorking();
    EXPECT_FALSE(floor.tutorial_2->IsShown());
    // The whole list is compared, so a second 2 or any other step slipping in would fail as well.
    EXPECT_EQ(database.tutorialCompleted, std::vector<int32_t>{2});
    floor.StartWorking();
    EXPECT_EQ(database.tutorialCompleted, std::vector<int32_t>{2}) << "recorded once";

    // The first load on the floor points the player at the elevator.
    EXPECT_FALSE(elevator->tutorial_3->IsShown());
    ASSERT_GT(StepUntil([&] { return floor.Stock() > 0.0; }), 0);
    EXPECT_TRUE(elevator->tutorial_3->IsShown());
}

// `done` is the record before the game starts, `hintAtStart` whether the hint for step 5 shows
// then, and `doneAfterTap` whether step 5 is in the record after the manager tap.
struct ManagerStepCase {
    std::vector<int32_t> done;
    bool hintAtStart;
    bool doneAfterTap;
};

class KitchenManagerStepTest : public KitchenControllerTest,
                               public ::testing::WithParamInterface<ManagerStepCase> {};

TEST_P(KitchenManagerStepTest, TheManagerStepWaitsForTheCounterStep) {
    // Has to be in place before StartGame, since the hints are checked right after it. Step 2 is
    // in each of the lists, which is why the floor hint stays hidden.
    database.tutorialCompleted = GetParam().done;
    AddFloors(1);
    StartGame();
    KitchenController& floor = Floor(0);
    int opened = 0;
    // Stands in for the popup and counts. It must open once in every case: the tutorial decides
    // what is recorded, not whether the tap works.
    floor.openManagerPopup = [&](KitchenController& which) {
        EXPECT_EQ(&which, &floor);
        ++opened;
    };
    EXPECT_FALSE(floor.tutorial_2->IsShown());
    EXPECT_EQ(floor.tutorial_5->IsShown(), GetParam().hintAtStart);

    floor.ShowManagerProfile();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Done(5), GetParam().doneAfterTap);
    EXPECT_FALSE(floor.tutorial_5->IsShown());
}

// Without step 4 the tap records nothing; with it the hint shows and the tap records step 5; with
// 5 already there the hint stays away and the step stays done.
INSTANTIATE_TEST_SUITE_P(Steps, KitchenManagerStepTest,
                         ::testing::Values(ManagerStepCase{{1, 2, 3}, false, false},
                                           ManagerStepCase{{1, 2, 3, 4}, true, true},
                                           ManagerStepCase{{1, 2, 3, 4, 5}, false, true}));

TEST_F(KitchenControllerTest, TheRestaurantsFirstEarningsShowTheManagerHint) {
    AddFloors(1);
    StartGame();
    EXPECT_FALSE(Floor(0).tutorial_5->IsShown());
    // Called directly in place of real earnings, and it shows the hint even though no tutorial
    // step is recorded yet.
    Floor(0).Tutorial_5();
    EXPECT_TRUE(Floor(0).tutorial_5->IsShown());
}

TEST_F(KitchenControllerTest, TheUpgradeTapOpensThePanelForThisFloor) {
    AddFloors(2);
    StartGame();
    std::vector<const KitchenController*> opened;
    for (std::size_t i = 0; i < 2; ++i) {
        // Both floors get the callback, so a tap that reported the wrong floor would put the wrong
        // address in the list.
        Floor(i).openKitchenPopup = [&](KitchenController& floor) { opened.push_back(&floor); };
    }
    Floor(1).ShowKitchenProperties();
    Floor(0).ShowKitchenProperties();
    // Compares addresses in order, upper index first as tapped, so a swapped or doubled call
    // fails.
    EXPECT_THAT(opened, ::testing::ElementsAre(&Floor(1), &Floor(0)));
}

}  // namespace
