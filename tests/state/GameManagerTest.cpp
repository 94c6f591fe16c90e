/*
 * Runs a GameManager in a small scene whose floors, elevator, restaurant, barrier and boosts are
 * recording fakes. The fakes and the cash event write into one shared log, so a test can check the
 * order of calls across stations. A test first shapes the saved record, then calls Start, which
 * builds the floors and hands each station its entry in that record, and then acts and compares
 * the log, the labels and the record. Seats and rates on the fakes are set after Start, because
 * the floors do not exist earlier and Start does its own seating.
 */
#include "engine/RunContext.h"
#include "state/GameManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "economy/Configuration.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "state/DataManager.h"
#include "state/Database.h"

namespace {

using economy::Location;
using state::GameManager;
using state::KitchenData;
using state::ManagerProfile;

// Every call the hub makes into the chain, in order.
using CallLog = std::vector<std::string>;

// Gives short text for the log. std::to_string writes six decimals, so 1500 becomes "1500.000000",
// loses its trailing zeros to give "1500.", then loses the point. The point is what keeps the
// zeros of the whole part from being erased.
std::string Number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// A seat that holds a pointer to the profile and not a copy, so tests can compare it with the
// address of the saved entry. Null means empty. Setting profile directly fills the seat without a
// log entry, which the tests use after Start.
struct FakeSlot : state::ManagerSlot {
    FakeSlot(CallLog& log, std::string name) : log(log), name(std::move(name)) {}
    bool HasManager() const override { return profile != nullptr; }
    ManagerProfile* Seated() const override { return profile; }
    void Assign(ManagerProfile& assigned) override {
        profile = &assigned;
        log.push_back(name + " manager assigned");
    }

    CallLog& log;
    std::string name;
    ManagerProfile* profile = nullptr;
};

// Sits one node below the floor view's root, as the real floor does under its view.
struct FakeKitchen : state::KitchenStation {
    explicit FakeKitchen(CallLog& log) : log(log), slot(log, "kitchen") {}
    void Initialize(KitchenData& data) override {
        kitchenData = &data;
        // The component sits on a child of the floor view, so its parent's index is the view's
        // place in the content node. It is taken at the moment of the call; floors added later can
        // push the view further down.
        log.push_back("kitchen " + std::to_string(data.floor) + " at child " +
                      std::to_string(GetNode().Parent()->IndexInParent()));
    }
    double TotalExtraction() const override { return totalExtraction; }
    // Gives 0 until Initialize has supplied the saved entry. Stock and SetCash read that entry
    // directly and need Initialize first.
    int32_t Level() const override { return kitchenData ? kitchenData->level : 0; }
    state::ManagerSlot& Manager() override { return slot; }
    double Stock() const override { return kitchenData->cash; }
    // Adds the amount to the stock and does not overwrite it, despite the name; GameManager's
    // SetCash works the same way.
    void SetCash(double cash) override { kitchenData->cash += cash; }
    void Tutorial_5() override {}

    CallLog& log;
    FakeSlot slot;
    KitchenData* kitchenData = nullptr;
    double totalExtraction = 0.0;
};

// Records what the elevator is given. A trip is just a log entry, so tests can tell whether and
// when one was started.
struct FakeElevator : state::ElevatorStation {
    explicit FakeElevator(CallLog& log) : log(log), slot(log, "elevator") {}
    void Initialize(state::ElevatorData& data,
                    const std::vector<state::KitchenStation*>& served) override {
        elevatorData = &data;
        // Keeps the address of the list, not its contents, so a floor unlocked later shows up here
        // without another Initialize.
        floors = &served;
        log.push_back("elevator with " + std::to_string(served.size()) + " floors");
    }
    double Transportation() const override { return transportation; }
    state::ManagerSlot& Manager() override { return slot; }
    void StartTransport() override { log.push_back("elevator trip"); }
    void Tutorial_3() override {}

    CallLog& log;
    FakeSlot slot;
    state::ElevatorData* elevatorData = nullptr;
    const std::vector<state::KitchenStation*>* floors = nullptr;
    double transportation = 0.0;
};

// The transportation rate stays 0 until a test sets it, and it is one of the three stages the idle
// income is worked out from.
struct FakeRestaurant : state::RestaurantStation {
    explicit FakeRestaurant(CallLog& log) : log(log), slot(log, "restaurant") {}
    void Initialize(state::RestaurantData& data) override {
        restaurantData = &data;
        log.push_back("restaurant");
    }
    double Transportation() const override { return transportation; }
    state::ManagerSlot& Manager() override { return slot; }

    CallLog& log;
    FakeSlot slot;
    state::RestaurantData* restaurantData = nullptr;
    double transportation = 0.0;
};

// Logs Initialize and Refresh with different words, so the tests can tell the setup in Start from
// the update after a floor is unlocked.
struct FakeBarrier : state::FloorBarrier {
    explicit FakeBarrier(CallLog& log) : log(log) {}
    void Initialize() override { log.push_back("barrier"); }
    void Refresh() override { log.push_back("barrier refresh"); }

    CallLog& log;
};

// A fixed total of 1 that no test changes; the income figures below are worked out with no boost
// on top.
struct FakeBoosts : state::IncomeBoosts {
    explicit FakeBoosts(CallLog& log) : log(log) {}
    void Initialize() override { log.push_back("boosts"); }
    int32_t TotalEffective() const override { return 1; }

    CallLog& log;
};

// Builds a saved profile. With assign true, Start should find it a seat at its location; with
// false it stays waiting. The floor number matters for kitchen managers.
ManagerProfile Manager(Location location, bool assign, int32_t kitchenFloor = 0) {
    ManagerProfile profile;
    profile.location = location;
    profile.assign = assign;
    profile.kitchenFloor = kitchenFloor;
    return profile;
}

// A scene wired the way the game's scene builder wires it, with recording stations.
class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest() {
        // The rate is a percentage: a slowest stage of 300 pays 300 * 50 / 100 = 150 per second.
        configuration.general.idleCashRate = 50;
        database.cash = 50.0;
        database.diamond = 5;
        database.restaurant.push_back(state::Restaurant{});

        engine::Node& root = scene.Root();
        game = &root.AddChild("GameManager").AddComponent<GameManager>();
        elevator = &root.AddChild("Elevator").AddComponent<FakeElevator>(log);
        restaurant = &root.AddChild("Restaurant").AddComponent<FakeRestaurant>(log);
        content = &root.AddChild("Kitchens");
        // New floors are placed directly after the first child, so this node keeps index 0 and the
        // newest floor takes index 1.
        content->AddChild("Roof");

        game->database = &database;
        game->configuration = &configuration;
        game->elevator = elevator;
        game->restaurant = restaurant;
        game->barrier = &barrier;
        game->boostManager = &boosts;
        game->kitchenContent = content;
        // The callback runs for each floor the game creates and puts the fake one node below the
        // view's root, the depth that FakeKitchen's log entry relies on.
        game->kitchenPrefab = engine::Template("Kitchen", [this](engine::Node& view) {
            view.AddChild("Floor").AddComponent<FakeKitchen>(log);
        });
        game->idleCashText = &AddLabel("IdleCash");
        game->mainScreenCash = &AddLabel("MainCash");
        game->shopScreenCash = &AddLabel("ShopCash");
        game->mainScreenDiamond = &AddLabel("MainDiamond");
        game->shopScreenDiamond = &AddLabel("ShopDiamond");

        // Subscribed before any test calls Start, so the announcement Start makes is in the log as
        // well.
        game->onCashChange.Add([this](double cash) { log.push_back("cash " + Number(cash)); });
    }

    engine::Label& AddLabel(const std::string& name) {
        return scene.Root().AddChild(name).AddComponent<engine::Label>();
    }

    // The name has to be one given to AddLabel in the constructor, as the result of Find is used
    // without a check.
    std::string Text(const std::string& name) {
        return scene.Find(name)->GetComponent<engine::Label>()->Text();
    }

    state::Restaurant& Current() { return database.restaurant[0]; }

    // Numbers the floors from 0, so it is meant for an empty list and for use before Start. Level
    // 3 sets these floors apart from unlocked ones, which begin at level 1.
    void AddFloors(int count) {
        for (int floor = 0; floor < count; ++floor) {
            Current().kitchen.push_back(KitchenData{3, floor, 0.0});
        }
    }

    // Indexes by floor number, which runs opposite to the order of the views in the scene. A wrong
    // index or a station of another type throws.
    FakeKitchen& Floor(std::size_t index) {
        return dynamic_cast<FakeKitchen&>(*game->kitchenController.at(index));
    }

    engine::Scene scene;
    engine::RunContext run{scene};
    // Declared ahead of barrier and boosts, which take a reference to it when they are built.
    CallLog log;
    economy::Configuration configuration;
    state::Database database;
    FakeBarrier barrier{log};
    FakeBoosts boosts{log};
    GameManager* game = nullptr;
    FakeElevator* elevator = nullptr;
    FakeRestaurant* restaurant = nullptr;
    engine::Node* content = nullptr;
    ManagerProfile boss;  // put into a slot by hand when a case needs a manager
};

TEST_F(GameManagerTest, StartBuildsTheChainInOrderAndAnnouncesTheCashLast) {
    AddFloors(2);
    // The profiles are in mixed order, and two are not assigned. Start seats the assigned ones in
    // the order they are saved, so the log shows restaurant, kitchen, elevator.
    Current().profile.push_back(Manager(Location::Restaurant, true));
    Current().profile.push_back(Manager(Location::Kitchen, true, 1));
    Current().profile.push_back(Manager(Location::Elevator, false));
    Current().profile.push_back(Manager(Location::Kitchen, false, 0));
    Current().profile.push_back(Manager(Location::Elevator, true));

    game->Start();

    // Both floors are logged at child 1 because each is inserted there in turn. The second pushes
    // the first to child 2, as the checks further down confirm. The cash comes last, when the
    // stations are ready for whoever listens.
    EXPECT_EQ(log,
              (CallLog{"kitchen 0 at child 1", "kitchen 1 at child 1", "elevator with 2 floors",
                       "restaurant", "restaurant manager assigned", "kitchen manager assigned",
                       "elevator manager assigned", "barrier", "boosts", "cash 50"}));

    ASSERT_EQ(game->kitchenController.size(), 2u);
    EXPECT_EQ(Floor(0).kitchenData, &Current().kitchen[0]) << "the saved entry, not a copy";
    EXPECT_EQ(Floor(1).kitchenData, &Current().kitchen[1]);
    EXPECT_EQ(content->Child(1)->GetComponentInChildren<FakeKitchen>(), &Floor(1))
        << "each new floor goes directly after the first child";
    EXPECT_EQ(content->Child(2)->GetComponentInChildren<FakeKitchen>(), &Floor(0));
    EXPECT_EQ(elevator->elevatorData, &Current().elevator);
    EXPECT_EQ(elevator->floors, &game->kitchenController) << "the same list object";
    EXPECT_EQ(restaurant->restaurantData, &Current().restaurant);

    EXPECT_EQ(restaurant->slot.profile, &Current().profile[0]);
    EXPECT_EQ(Floor(1).slot.profile, &Current().profile[1]);
    EXPECT_EQ(Floor(0).slot.profile, nullptr);
    EXPECT_EQ(elevator->slot.profile, &Current().profile[4]);
}

TEST_F(GameManagerTest, StartShowsTheCurrenciesAndTheSavedIdleIncome) {
    database.cash = 1500.0;
    database.diamond = 42;
    Current().idleCash = 150.0;  // no manager anywhere: a recomputation would give 0
    int idleRaises = 0;
    // Counts events to show that Start displays the saved income without announcing or recomputing
    // it.
    game->onIdleCashChange.Add([&](double) { ++idleRaises; });

    game->Start();

    EXPECT_EQ(Text("MainCash"), "1.5K");
    EXPECT_EQ(Text("ShopCash"), "1.5K");
    EXPECT_EQ(Text("MainDiamond"), "42");
    EXPECT_EQ(Text("ShopDiamond"), "42");
    EXPECT_EQ(Text("IdleCash"), "150/s");
    EXPECT_EQ(Current().idleCash, 150.0);
    EXPECT_EQ(idleRaises, 0);
}

TEST_F(GameManagerTest, LabelsLeftUnwiredAreSkipped) {
    game->idleCashText = nullptr;
    game->shopScreenCash = nullptr;
    game->mainScreenDiamond = nullptr;

    game->Start();
    game->SetCash(10.0);
    game->SetDiamond(1);
    game->IdleCashCompute();

    // 50 + 10 cash and 5 + 1 diamonds: the label still wired in each pair is updated although its
    // partner is null.
    EXPECT_EQ(Text("MainCash"), "60");
    EXPECT_EQ(Text("ShopDiamond"), "6");
}

// A damaged save: a manager on a floor the save does not have, and a second one on a seat
// already taken. Both go back to waiting, so the player can seat or sell them again.
TEST_F(GameManagerTest, AManagerWithNoFreeSeatGoesBackToWaiting) {
    AddFloors(1);
    Current().profile.push_back(Manager(Location::Kitchen, true, 3));
    Current().profile.push_back(Manager(Location::Kitchen, true, 0));
    Current().profile.push_back(Manager(Location::Kitchen, true, 0));

    game->Start();

    // Floor 0 goes to the first profile that asks for it, entry 1. Entry 0 wants floor 3, which
    // does not exist, and entry 2 comes too late. Start clears assign in the saved record for
    // both.
    EXPECT_EQ(Floor(0).slot.profile, &Current().profile[1]);
    EXPECT_FALSE(Current().profile[0].assign);
    EXPECT_TRUE(Current().profile[1].assign);
    EXPECT_FALSE(Current().profile[2].assign);
    // Start still runs to its end after turning managers away.
    EXPECT_EQ(log.back(), "cash 50");
}

struct FloorCase {
    double totalExtraction;
    bool managed;
};

// One row of input for the income formula with the expected amount and label text. The name
// becomes part of the test's name, so it must be unique and hold no spaces.
struct IdleCase {
    const char* name;
    bool elevatorManaged;
    bool restaurantManaged;
    std::vector<FloorCase> floors;
    double elevatorTransportation;
    double restaurantTransportation;
    double idle;
    const char* text;
};

class IdleCashTest : public GameManagerTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleCashTest, PaysTheSlowestManagedStageTimesTheRate) {
    const IdleCase& c = GetParam();
    AddFloors(static_cast<int>(c.floors.size()));
    // A stale amount, so the cases that expect 0 fail if the function returns early without
    // writing.
    Current().idleCash = 999.0;
    game->Start();
    for (std::size_t i = 0; i < c.floors.size(); ++i) {
        Floor(i).totalExtraction = c.floors[i].totalExtraction;
        // The same profile can fill several seats, since the income depends on whether a seat is
        // taken and not on who is in it.
        Floor(i).slot.profile = c.floors[i].managed ? &boss : nullptr;
    }
    elevator->slot.profile = c.elevatorManaged ? &boss : nullptr;
    restaurant->slot.profile = c.restaurantManaged ? &boss : nullptr;
    elevator->transportation = c.elevatorTransportation;
    restaurant->transportation = c.restaurantTransportation;
    std::vector<double> raised;
    game->onIdleCashChange.Add([&](double idle) { raised.push_back(idle); });

    game->IdleCashCompute();

    EXPECT_EQ(Current().idleCash, c.idle);
    // Exactly one event per computation, carrying the new amount.
    EXPECT_EQ(raised, std::vector<double>{c.idle});
    EXPECT_EQ(Text("IdleCash"), c.text);
}

// The managed floors are added up, the smallest of that sum, the elevator and the restaurant is
// taken, and half of it is paid. ElevatorSlowest: 300 + 200 = 500, as the floor with 1000 has no
// manager; the least of 500, 300 and 400 is 300, which pays 150. Halves round to the even number:
// 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. Without an elevator or restaurant manager the result
// is 0.
INSTANTIATE_TEST_SUITE_P(
    Stages, IdleCashTest,
    ::testing::Values(
        IdleCase{"NoElevatorManager", false, true, {{500, true}}, 300, 400, 0, "0/s"},
        IdleCase{"NoRestaurantManager", true, false, {{500, true}}, 300, 400, 0, "0/s"},
        IdleCase{"NoFloorManaged", true, true, {{500, false}, {700, false}}, 300, 400, 0, "0/s"},
        IdleCase{"NoFloors", true, true, {}, 300, 400, 0, "0/s"},
        IdleCase{"ElevatorSlowest",
                 true,
                 true,
                 {{300, true}, {1000, false}, {200, true}},
                 300,
                 400,
                 150,
                 "150/s"},
        IdleCase{"RestaurantSlowest", true, true, {{500, true}}, 300, 100, 50, "50/s"},
        IdleCase{"KitchensSlowest", true, true, {{120, true}, {80, true}}, 300, 400, 100, "100/s"},
        IdleCase{"HalfRoundsDownToEven", true, true, {{1, true}}, 300, 400, 0, "0/s"},
        IdleCase{"HalfRoundsUpToEven", true, true, {{3, true}}, 300, 400, 2, "2/s"},
        IdleCase{"TwoAndAHalfRoundsToTwo", true, true, {{5, true}}, 300, 400, 2, "2/s"},
        IdleCase{"BigIncome", true, true, {{5e6, true}}, 5e6, 5e6, 2.5e6, "2.5M/s"}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

class FirstFloorTest : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstFloorTest, IsFloorZeroAtLevelOneAndStartsAManagedElevatorAtOnce) {
    const bool managed = GetParam();
    game->Start();
    elevator->slot.profile = managed ? &boss : nullptr;
    // Drops the entries from Start, so the comparison below covers UnlockKitchen alone.
    log.clear();

    game->UnlockKitchen();

    ASSERT_EQ(Current().kitchen.size(), 1u);
    // Level 1, floor 0, no stock.
    EXPECT_EQ(Current().kitchen[0], (KitchenData{1, 0, 0.0}));
    ASSERT_EQ(game->kitchenController.size(), 1u);
    EXPECT_EQ(Floor(0).kitchenData, &Current().kitchen[0]) << "the saved entry";
    EXPECT_EQ(elevator->floors->size(), 1u) << "the elevator sees the new floor";
    CallLog expected{"kitchen 0 at child 1", "barrier refresh"};
    // The trip has to come after the floor is built and the barrier refreshed. It is started just
    // for the first floor, as the next test shows.
    if (managed) {
        expected.push_back("elevator trip");
    }
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(Elevator, FirstFloorTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Managed" : "WithoutManager";
                         });

TEST_F(GameManagerTest, AFurtherFloorGoesOnTopAtLevelOneWithoutStartingTheElevator) {
    AddFloors(2);
    // A stock other than zero, so the test would notice if unlocking reset an older floor.
    Current().kitchen[1].cash = 70.0;
    game->Start();
    elevator->slot.profile = &boss;
    log.clear();

    game->UnlockKitchen();

    ASSERT_EQ(Current().kitchen.size(), 3u);
    EXPECT_EQ(Current().kitchen[2], (KitchenData{1, 2, 0.0}));
    EXPECT_EQ(Current().kitchen[1], (KitchenData{3, 1, 70.0})) << "older floors untouched";
    EXPECT_EQ(content->Child(1)->GetComponentInChildren<FakeKitchen>(), &Floor(2));
    EXPECT_EQ(elevator->floors->size(), 3u);
    // No elevator trip is logged although the elevator has a manager, because this is not the
    // first floor.
    EXPECT_EQ(log, (CallLog{"kitchen 2 at child 1", "barrier refresh"}));
}

TEST_F(GameManagerTest, SetCashAddsSignedAmountsAndAlwaysAnnounces) {
    game->Start();
    log.clear();

    game->SetCash(1450.0);
    EXPECT_EQ(Text("MainCash"), "1.5K");
    // Adding nothing leaves the cash at 1500 but still raises the event, hence the repeated entry
    // in the log. The next call gives 1500 - 1700 = -200.
    game->SetCash(0.0);
    game->SetCash(-1700.0);

    EXPECT_EQ(database.cash, -200.0) << "no lower bound";
    EXPECT_EQ(Text("MainCash"), "-200");
    EXPECT_EQ(Text("ShopCash"), "-200");
    EXPECT_EQ(log, (CallLog{"cash 1500", "cash 1500", "cash -200"}));
}

struct DiamondCase {
    int32_t start;
    int32_t add;
    int32_t result;
};

class SetDiamondTest : public GameManagerTest, public ::testing::WithParamInterface<DiamondCase> {};

TEST_P(SetDiamondTest, AddsWithinTheInt32LimitsAndNeverAnnouncesCash) {
    const DiamondCase& c = GetParam();
    database.diamond = c.start;
    game->Start();
    log.clear();

    game->SetDiamond(c.add);

    EXPECT_EQ(database.diamond, c.result);
    EXPECT_EQ(Text("MainDiamond"), std::to_string(c.result));
    EXPECT_EQ(Text("ShopDiamond"), std::to_string(c.result));
    // The cash event would leave an entry in the log, so an empty log shows that changing diamonds
    // does not raise it.
    EXPECT_TRUE(log.empty());
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Sums outside the 32-bit range stop at the limit: kMax - 1 + 5 gives kMax and kMin + 1 - 5 gives
// kMin. kMax + kMin is -1, which fits and must not be clamped. A negative balance such as 5 - 10 =
// -5 is kept.
INSTANTIATE_TEST_SUITE_P(Amounts, SetDiamondTest,
                         ::testing::Values(DiamondCase{5, 3, 8}, DiamondCase{5, -10, -5},
                                           DiamondCase{kMax - 1, 5, kMax},
                                           DiamondCase{kMin + 1, -5, kMin},
                                           DiamondCase{kMax, kMin, -1},
                                           DiamondCase{kMax, 0, kMax}));

TEST_F(GameManagerTest, TutorialStepsAreDoneOnceRecorded) {
    database.tutorialCompleted = {1, 2, 3, 4, 5, 6};
    for (int32_t step = 1; step <= 6; ++step) {
        EXPECT_TRUE(game->IsDoneTutorial(step)) << step;
    }
    EXPECT_FALSE(game->IsDoneTutorial(0));
    EXPECT_FALSE(game->IsDoneTutorial(7));

    database.tutorialCompleted.clear();
    // Recorded out of order on purpose: step 4 counts as done without step 3, and the list keeps
    // the order of the calls instead of being sorted.
    game->TutorialDone(4);
    game->TutorialDone(2);
    EXPECT_TRUE(game->IsDoneTutorial(4));
    EXPECT_TRUE(game->IsDoneTutorial(2));
    EXPECT_FALSE(game->IsDoneTutorial(3));
    EXPECT_EQ(database.tutorialCompleted, (std::vector<int32_t>{4, 2})) << "in completion order";
}

TEST_F(GameManagerTest, StartTakesTheLoadedRecordWhenNoneIsWired) {
    auto& data = scene.Root().AddChild("DataManager").AddComponent<state::DataManager>();
    data.database = database;
    // Differs from the 5 in the fixture's own record, so the label shows which of the two Start
    // took.
    data.database.diamond = 77;
    game->database = nullptr;

    game->Start();

    EXPECT_EQ(game->database, &data.database);
    EXPECT_EQ(Text("MainDiamond"), "77");
}

TEST_F(GameManagerTest, ASceneWithoutStationsStartsAndEarnsNothingIdle) {
    game->elevator = nullptr;
    game->restaurant = nullptr;
    game->barrier = nullptr;
    game->boostManager = nullptr;
    AddFloors(1);
    Current().idleCash = 12.0;

    game->Start();
    game->IdleCashCompute();
    game->UnlockKitchen();

    // The saved 12 is replaced by 0, because without an elevator and a restaurant there is no
    // managed chain to earn from.
    EXPECT_EQ(Current().idleCash, 0.0);
    EXPECT_EQ(Text("IdleCash"), "0/s");
    // One saved floor and one unlocked, both built without the other stations.
    EXPECT_EQ(game->kitchenController.size(), 2u);
}

TEST_F(GameManagerTest, IsTheSceneSharedInstance) {
    // The component added in the fixture's constructor must be the one that Instance finds, with
    // no separate object made for it.
    EXPECT_EQ(&GameManager::Instance(), game);
    EXPECT_EQ(GameManager::floorDistance, 2.0f);
}

}  // namespace
