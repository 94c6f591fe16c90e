// The elevator: where its cabin stops and waits on a trip, what it takes from each floor and
// brings up, the fill bar, the takers' count, the trips a tap or a manager starts, the travel
// distance of its properties, the indicators and its tutorial steps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ProductionFixture.h"
#include "economy/Enumerations.h"
#include "economy/GameUtilities.h"

namespace {

using economy::GameUtilities;

// Runs elevator trips on a headless production chain and checks the stocks, cabin heights and
// displays they leave behind. A test fills the save record with floors, calls StartGame, sets
// floor stocks and starts a trip by a tap or a manager. FinishTrip then steps the loop a frame at
// a time, and Record turns the progress display going on and off into a list of waits. Expected
// figures are worked out from the elevator's own properties through Cap and WaitFrames, so they
// follow the balancing file. Floors must exist before SetStock or FloorHeight names them.
class ElevatorControllerTest : public ProductionFixture {
protected:
    // What one trip did, frame by frame.
    struct Trip {
        std::vector<float> waitHeights;  // the cabin's height as each loading or unloading began
        std::vector<int> waitFrames;     // how many frames each showed the progress display
        std::vector<float> fillAtWait;   // the fill bar's height as each wait began
        std::vector<std::string> cabinAtWait;
        float deepest = 0.0f;  // the lowest point reached (heights grow downwards)
        int frames = 0;
    };

    // The cabin's room is the load property times the boost, read afresh on each call, so a boost
    // changed by a test counts at once.
    double Cap() const {
        return elevator->elevatorProperties.load *
               static_cast<double>(elevator->boostController.loadExpansionBoost);
    }

    // Taps the elevator and steps until the trip is over.
    Trip RunTrip() {
        elevator->StartTransport();
        return FinishTrip();
    }

    // Can also join a trip already under way: `waiting` starts false, so a wait in progress at the
    // call is recorded as a new one, with only its remaining frames. The limit of 60 * 600 frames,
    // ten minutes of game time, keeps a trip that never ends from hanging the run.
    Trip FinishTrip() {
        Trip trip;
        trip.deepest = cabin->position.y;
        bool waiting = false;
        while (elevator->transporting && trip.frames < 60 * 600) {
            Record(trip, waiting);
            Step();
            ++trip.frames;
        }
        // The loop records before each step, so the state after the last step needs this extra
        // call; without it the final position and any display still shown would be missed.
        Record(trip, waiting);
        return trip;
    }

    void Record(Trip& trip, bool& waiting) const {
        const bool shown = elevator->progress->IsShown();
        // Only the change from hidden to shown opens a new entry. The four lists grow together, so
        // one index means the same wait in all of them.
        if (shown && !waiting) {
            trip.waitHeights.push_back(cabin->position.y);
            trip.waitFrames.push_back(0);
            trip.fillAtWait.push_back(elevator->productFill->size.y);
            trip.cabinAtWait.push_back(Text(elevator->cabinText));
        }
        if (shown) {
            ++trip.waitFrames.back();
        }
        waiting = shown;
        // Heights grow downwards, so the lowest point reached is the largest y.
        trip.deepest = std::max(trip.deepest, cabin->position.y);
    }

    // Frames a wait of `amount` at the loading speed shows the progress display.
    int WaitFrames(double amount) const {
        const auto duration =
            static_cast<float>(amount / elevator->elevatorProperties.loadingSpeed);
        int frames = 0;
        for (float t = 0.0f; t < duration; t += static_cast<float>(kFrame)) {
            ++frames;
        }
        return frames;
    }

    // SetCash adds to the stock, so the difference is passed: with 30 on the floor and 10 wanted,
    // it gets -20.
    void SetStock(std::size_t floor, double stock) {
        Floor(floor).SetCash(stock - Floor(floor).Stock());
    }
};

TEST_F(ElevatorControllerTest, AnEmptyFloorIsPassedWithoutAWaitButTheCabinStillGoesThere) {
    AddFloors(3);
    StartGame();
    // Half the cabin's room leaves space after floor 1, so a full cabin can't be what decides
    // whether floor 2 is visited. Rounding down keeps the amount whole, so the stocks compare
    // exactly.
    const double stock = std::floor(Cap() / 2);
    SetStock(1, stock);

    const Trip trip = RunTrip();

    EXPECT_THAT(trip.waitHeights, ::testing::ElementsAre(FloorHeight(1), kCabinHome.y));
    EXPECT_EQ(trip.waitFrames, (std::vector<int>{WaitFrames(stock), WaitFrames(stock)}));
    EXPECT_EQ(trip.deepest, FloorHeight(2)) << "the last floor is visited though it is empty";
    EXPECT_EQ(elevator->Stock(), stock);
    EXPECT_EQ(Floor(1).Stock(), 0.0);
    EXPECT_EQ(cabin->position, kCabinHome);
    EXPECT_EQ(Text(elevator->cabinText), "0");
    EXPECT_EQ(elevator->productFill->size.y, 0.0f);
    EXPECT_FALSE(elevator->transporting);
}

// Floor 0 gives its 40, which leaves room for Cap() - 40 on floor 1. That floor held Cap() + 10,
// so 50 stay behind, and floor 2 keeps its 70 untouched.
TEST_F(ElevatorControllerTest, AFullCabinComesBackWithoutVisitingTheFloorsBelow) {
    AddFloors(3);
    StartGame();
    SetStock(0, 40.0);
    SetStock(1, Cap() + 10.0);
    SetStock(2, 70.0);

    const Trip trip = RunTrip();

    EXPECT_THAT(trip.waitHeights,
                ::testing::ElementsAre(FloorHeight(0), FloorHeight(1), kCabinHome.y));
    // The second floor's wait is timed on the room the first floor's load left.
    EXPECT_EQ(trip.waitFrames[1], WaitFrames(Cap() - 40.0));
    EXPECT_EQ(trip.fillAtWait.back(), 116.0f);
    EXPECT_EQ(trip.cabinAtWait.back(), GameUtilities::Currencies::Convert(Cap()));
    EXPECT_EQ(trip.deepest, FloorHeight(1));
    EXPECT_EQ(Floor(0).Stock(), 0.0);
    EXPECT_EQ(Floor(1).Stock(), 50.0);
    EXPECT_EQ(Floor(2).Stock(), 70.0);
    EXPECT_EQ(elevator->Stock(), Cap());
    EXPECT_EQ(Text(elevator->cashText), GameUtilities::Currencies::Convert(Cap()));
}

// The wait's length is fixed from the stock found at its start, but the amount taken is settled at
// its end. With a third of the room there and a full load arriving meanwhile, the wait is still
// timed for a third while the cabin leaves full.
TEST_F(ElevatorControllerTest, StockGrownDuringTheWaitIsTakenUpToTheCabinsRoom) {
    AddFloors(1);
    StartGame();
    const double cap = Cap();
    const double third = std::floor(cap / 3);
    struct Case {
        double before;
        double grown;
        double taken;
    };
    const std::vector<Case> cases = {
        {third, 0.0, third},
        {third, third, 2 * third},
        {third, cap, cap},
        {cap + 5.0, 20.0, cap},
    };
    // The elevator's stock is not reset between cases, so the expected total runs along with it.
    double top = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE("stock " + std::to_string(c.before) + " grown by " + std::to_string(c.grown));
        SetStock(0, c.before);
        elevator->StartTransport();
        // StepUntil returns 0 when the condition already holds and -1 when it times out, so a
        // result above 0 means the display really came on during these steps.
        ASSERT_GT(StepUntil([&] { return elevator->progress->IsShown(); }), 0);
        EXPECT_EQ(elevator->transferDuration,
                  static_cast<float>(std::min(c.before, cap) /
                                     elevator->elevatorProperties.loadingSpeed));
        Floor(0).SetCash(c.grown);
        ASSERT_GT(StepUntil([&] { return !elevator->progress->IsShown(); }), 0);

        EXPECT_EQ(elevator->cashBeforeTransfer, c.before);
        EXPECT_EQ(elevator->cashAfterTransfer, c.before + c.grown);
        EXPECT_EQ(elevator->totalCashTransport, c.taken);
        EXPECT_EQ(Floor(0).Stock(), c.before + c.grown - c.taken);
        // The trip must end before the next case, since a tap during a trip is ignored; the load
        // also reaches the elevator's stock only by the trip's end.
        FinishTrip();
        top += c.taken;
        EXPECT_EQ(elevator->Stock(), top);
    }
}

TEST_F(ElevatorControllerTest, ATripThatCollectsNothingComesBackWithoutShowingProgress) {
    AddFloors(2);
    StartGame();

    const Trip trip = RunTrip();

    EXPECT_TRUE(trip.waitHeights.empty());
    EXPECT_EQ(trip.deepest, FloorHeight(1));
    EXPECT_EQ(cabin->position, kCabinHome);
    EXPECT_EQ(elevator->Stock(), 0.0);
    EXPECT_FALSE(elevator->tutorial_4->IsShown());
    EXPECT_FALSE(elevator->transporting);
}

// Home lies at -1 and the floors at 1 and 3, so the way down is 4 units and the round trip 8. The
// boost is set after StartGame and still has to apply to this trip.
TEST_F(ElevatorControllerTest, TheCabinStopsExactlyAtEachFloorAndComesHomeAtItsSpeed) {
    AddFloors(2);
    StartGame();
    SetStock(0, 10.0);
    SetStock(1, 10.0);
    elevator->boostController.movementSpeedBoost = 1.5f;

    const Trip trip = RunTrip();

    // Heights come from the floor views as the tower stacks them: 2 units apart.
    EXPECT_THAT(trip.waitHeights,
                ::testing::ElementsAre(FloorHeight(0), FloorHeight(1), kCabinHome.y));
    EXPECT_NEAR(FloorHeight(0), 1.0f, 1e-5f);
    EXPECT_NEAR(FloorHeight(1), 3.0f, 1e-5f);
    EXPECT_EQ(elevator->movementSpeed, elevator->elevatorProperties.movementSpeed * 1.5f);
    // Down 4 units and back up at that speed, plus three waits: within a frame per leg.
    const double travel = 8.0 / static_cast<double>(elevator->movementSpeed) / kFrame;
    int waits = 0;
    for (const int frames : trip.waitFrames) {
        waits += frames;
    }
    // Waiting frames are taken out so that only travel is compared. The lower bound catches a
    // cabin that moves too fast, the upper one allows for frames partly used when a leg ends.
    EXPECT_GE(trip.frames - waits, travel);
    EXPECT_LE(trip.frames - waits, travel + 4.0);
}

TEST_F(ElevatorControllerTest, TapsDuringATripAreIgnoredAndATapAfterItRunsOneMore) {
    AddFloors(1);
    StartGame();
    SetStock(0, 10.0);

    elevator->StartTransport();
    Step(3);
    elevator->StartTransport();
    elevator->StartTransport();
    // A second trip would show up as a second task in the scheduler.
    EXPECT_EQ(loop.Tasks().Count(), 1u);
    FinishTrip();
    EXPECT_EQ(elevator->Stock(), 10.0);

    SetStock(0, 25.0);
    Step(120);
    EXPECT_EQ(elevator->Stock(), 10.0) << "without a manager the elevator waits for a tap";
    RunTrip();
    EXPECT_EQ(elevator->Stock(), 35.0);
}

// Each refill is put on the floor while the manager's trips go on, so the total climbs from 10 to
// 30 to 70 without a tap. The 5 left on the floor after the manager has gone must stay there for
// 600 frames.
TEST_F(ElevatorControllerTest, AManagerRunsTripAfterTripAndLeavingLetsTheTripUnderWayFinish) {
    AddFloors(1);
    StartGame();
    SetStock(0, 10.0);

    Manage(*elevatorSeat);
    EXPECT_TRUE(elevator->transporting);
    ASSERT_GT(StepUntil([&] { return elevator->Stock() == 10.0; }), 0);
    SetStock(0, 20.0);
    ASSERT_GT(StepUntil([&] { return elevator->Stock() == 30.0; }), 0);

    SetStock(0, 40.0);
    ASSERT_GT(StepUntil([&] { return elevator->progress->IsShown(); }), 0);
    Unmanage(*elevatorSeat);
    const Trip rest = FinishTrip();
    EXPECT_EQ(elevator->Stock(), 70.0);
    EXPECT_EQ(cabin->position, kCabinHome);
    SetStock(0, 5.0);
    Step(600);
    EXPECT_FALSE(elevator->transporting);
    EXPECT_EQ(elevator->Stock(), 70.0);
    // The loading wait in progress when the manager left, and the unloading at the top.
    EXPECT_EQ(rest.waitHeights.size(), 2u);
}

// The floor is added two frames into the trip, so the route can't be fixed at the tap. Floor 0 is
// empty and gives no wait.
TEST_F(ElevatorControllerTest, AFloorUnlockedDuringATripIsVisitedOnIt) {
    AddFloors(1);
    StartGame();
    elevator->StartTransport();
    Step(2);
    Unlock();
    Floor(1).SetCash(40.0);

    const Trip trip = FinishTrip();

    EXPECT_THAT(trip.waitHeights, ::testing::ElementsAre(FloorHeight(1), kCabinHome.y));
    EXPECT_EQ(elevator->Stock(), 40.0);
}

TEST_F(ElevatorControllerTest, TheLoadSkillWidensTheCabin) {
    AddFloors(1);
    StartGame();
    const double load = elevator->elevatorProperties.load;
    elevator->boostController.loadExpansionBoost = 2.0f;
    SetStock(0, 3 * load);

    RunTrip();

    EXPECT_EQ(elevator->Stock(), 2 * load);
    EXPECT_EQ(Floor(0).Stock(), load);
}

TEST_F(ElevatorControllerTest, TheFillBarShowsAnyContentAtLeastThirtyHighAndAFullCabin116) {
    AddFloors(1);
    StartGame();
    struct Case {
        float value;
        float height;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f},   {0.01f, 30.0f},
        {0.25f, 30.0f}, {0.5f, 58.0f},
        {1.0f, 116.0f}, {1.5f, 116.0f},
        {-0.5f, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    const float width = elevator->productFill->size.x;
    for (const Case& c : cases) {
        elevator->FillProduct(c.value);
        EXPECT_EQ(elevator->productFill->size.y, c.height) << "fill " << c.value;
        EXPECT_EQ(elevator->productFill->size.x, width);
    }
}

// Surplus departures leave no debt: after two at zero, the next arrival counts as 1 and shows the
// effect again.
TEST_F(ElevatorControllerTest, TakersAreCountedNeverBelowZeroAndShowTheEffectWhileAnyTakes) {
    AddFloors(1);
    StartGame();
    struct Case {
        int value;
        int count;
        bool effect;
    };
    const std::vector<Case> steps = {
        {+1, 1, true},  {+1, 2, true},  {-1, 1, true}, {-1, 0, false},
        {-1, 0, false}, {-1, 0, false}, {+1, 1, true}, {-1, 0, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        elevator->Process(steps[i].value);
        EXPECT_EQ(elevator->processCount, steps[i].count) << "step " << i;
        EXPECT_EQ(elevator->productFX->IsShown(), steps[i].effect) << "step " << i;
    }
}

// Steps 1 and 2 are put in the record before StartGame, so the hint for step 3 is up from the
// start. A seated manager can't start a trip without floors either, but the first unlock sets it
// going, and that start completes step 3 just as a tap would.
TEST_F(ElevatorControllerTest, WithNoFloorsATapDoesNothingAndTheFirstFloorStartsAManagedOne) {
    CompleteTutorial({1, 2});
    StartGame();
    EXPECT_TRUE(elevator->tutorial_3->IsShown());

    elevator->StartTransport();
    EXPECT_FALSE(elevator->transporting);
    EXPECT_EQ(loop.Tasks().Count(), 0u);
    EXPECT_FALSE(Done(3)) << "a refused tap does not advance the tutorial";

    Manage(*elevatorSeat);
    EXPECT_FALSE(elevator->transporting);
    Unlock();
    EXPECT_TRUE(elevator->transporting);
    EXPECT_TRUE(Done(3));
    EXPECT_FALSE(elevator->tutorial_3->IsShown());
}

TEST_F(ElevatorControllerTest, StartingATripCompletesTheElevatorStepOnlyAfterTheFloorStep) {
    struct Case {
        std::vector<int32_t> done;
        bool hintAtStart;
        bool doneAfterTap;
    };
    const std::vector<Case> cases = {
        {{1}, false, false},
        {{1, 2}, true, true},
        {{1, 2, 3}, false, true},
    };
    AddFloors(1);
    StartGame();
    for (const Case& c : cases) {
        database.tutorialCompleted = c.done;
        // Initializing again makes the elevator read the replaced tutorial record and decide anew
        // whether to show the hint.
        elevator->Initialize(Current().elevator, game->kitchenController);
        EXPECT_EQ(elevator->tutorial_3->IsShown(), c.hintAtStart);
        elevator->StartTransport();
        EXPECT_EQ(Done(3), c.doneAfterTap);
        EXPECT_FALSE(elevator->tutorial_3->IsShown());
        FinishTrip();
    }
}

TEST_F(ElevatorControllerTest, CargoArrivingAtTheTopPointsAtTheCounterUntilThatStepIsDone) {
    AddFloors(1);
    StartGame();
    // A withdrawal must not bring up the pointer. It also leaves the stock at -5, which is why two
    // loads of 10 end at 15.
    elevator->SetCash(-5.0);
    EXPECT_FALSE(elevator->tutorial_4->IsShown());
    SetStock(0, 10.0);
    RunTrip();
    EXPECT_TRUE(elevator->tutorial_4->IsShown());

    // Hidden by hand, so that the check after the second trip shows whether that trip brought it
    // up again.
    elevator->tutorial_4->Hide();
    CompleteTutorial({4});
    SetStock(0, 10.0);
    RunTrip();
    EXPECT_FALSE(elevator->tutorial_4->IsShown());
    EXPECT_EQ(elevator->Stock(), 15.0);
}

// A number of floors at the start and the travel distance expected for it, in units.
struct TravelCase {
    int floors;
    float distance;
};

class ElevatorTravelTest : public ElevatorControllerTest,
                           public ::testing::WithParamInterface<TravelCase> {};

// Level and cash go into the record before StartGame, which the labels and properties are then
// checked against. Unlocking alone leaves the properties as they were; Upgrade recomputes them
// with the new floor count and takes the level from the record. Starting with 3 floors, the
// distance goes from 6 to 8.
TEST_P(ElevatorTravelTest, PropertiesCountTwoUnitsPerFloorAndAtLeastOneFloor) {
    AddFloors(GetParam().floors);
    Current().elevator.level = 4;
    Current().elevator.cash = 2500.0;
    StartGame();

    const economy::ElevatorProperties expected =
        process.GetElevatorProperties(GetParam().distance, 4);
    EXPECT_EQ(elevator->elevatorProperties.transportation, expected.transportation);
    EXPECT_EQ(elevator->elevatorProperties.load, expected.load);
    EXPECT_EQ(Text(elevator->levelText), "Level\n4");
    EXPECT_EQ(Text(elevator->cashText), "2.5K");

    // A new floor counts from the next upgrade on.
    Unlock();
    EXPECT_EQ(elevator->elevatorProperties.transportation, expected.transportation);
    Current().elevator.level = 5;
    elevator->Upgrade();
    const float longer = 2.0f * static_cast<float>(std::max(GetParam().floors + 1, 1));
    EXPECT_EQ(elevator->elevatorProperties.transportation,
              process.GetElevatorProperties(longer, 5).transportation);
    EXPECT_EQ(Text(elevator->levelText), "Level\n5");
}

// No floors and one floor share the distance 2, which pins the minimum; three floors show the
// growth.
INSTANTIATE_TEST_SUITE_P(Floors, ElevatorTravelTest,
                         ::testing::Values(TravelCase{0, 2.0f}, TravelCase{1, 2.0f},
                                           TravelCase{3, 6.0f}));

TEST_F(ElevatorControllerTest, IndicatorsLightForOneTenAndFiftyAffordableLevels) {
    AddFloors(1);
    StartGame();
    const auto affords = [&](double cash) {
        return process.GetMaxUpgradeLevel(cash, 0, 1, economy::Location::Elevator, 0);
    };
    struct Case {
        int32_t atLeast;
        std::array<bool, 3> shown;
    };
    const std::vector<Case> cases = {{0, {false, false, false}},
                                     {1, {true, false, false}},
                                     {10, {true, true, false}},
                                     {50, {true, true, true}}};
    for (const Case& c : cases) {
        double cash = 0.0;
        // Searches upwards for enough cash, adding one percent and 1 each time, so no prices need
        // to be written into the test.
        while (affords(cash) < c.atLeast) {
            cash = cash * 1.01 + 1.0;
        }
        // Guards against overshooting into the next case: the search for 10 levels must stop below
        // 20, well short of the 50 that light the third indicator.
        ASSERT_LT(affords(cash), c.atLeast == 0 ? 1 : c.atLeast * 2);
        // The indicators are driven by the game's cash event, so raising it is enough and the save
        // record stays unchanged.
        game->onCashChange.Raise(cash);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(elevator->levelUp[i]->IsShown(), c.shown[i])
                << affords(cash) << " levels, indicator " << i;
        }
    }
}

// Both callbacks write to one list, so a tap that opened the wrong screen, or both, would change
// its contents.
TEST_F(ElevatorControllerTest, UpgradeAndManagerTapsOpenTheirScreens) {
    AddFloors(1);
    StartGame();
    std::vector<std::string> opened;
    elevator->openElevatorPopup = [&] { opened.push_back("upgrade"); };
    elevator->openManagerPopup = [&] { opened.push_back("manager"); };
    elevator->ShowElevatorProperties();
    elevator->ShowManagerProfile();
    EXPECT_THAT(opened, ::testing::ElementsAre("upgrade", "manager"));
}

}  // namespace
