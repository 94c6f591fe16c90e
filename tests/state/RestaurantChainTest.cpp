/*
 * Drives a RestaurantChain over a hand-built Database and a three-restaurant Configuration, and
 * checks what it lists, when it opens the next restaurant and how it moves cash on a switch. The
 * fixture owns the save and the content, and the chain is built on both, so a test edits them
 * directly and the chain's next answer follows. The current time is passed in as a fixed value,
 * which lets stamps be compared as exact text.
 */
#include "state/RestaurantChain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"

namespace state {
namespace {

// A failed parse falls back to a default time instead of throwing while the program is still
// initialising its globals.
const engine::WallTime kCreated =
    engine::TimeText::Parse("2026-05-01 08:00:00").value_or(engine::WallTime{});
// Works out to 13:00:00, so a renewed stamp differs from the 08:00:00 that WithFloors writes. It
// must stay below kCreated, because globals of one source file are initialised from top to bottom.
const engine::WallTime kNow = kCreated + std::chrono::hours(5);

// With 12 floors and a barrier every 5, the last barrier stands at 10 floors, two short of
// finished. The fifth value of each restaurant row is its start cash, which is why the second
// opens with 4e4.
economy::Configuration ThreeRestaurants() {
    economy::Configuration c;
    c.general.startCash = 50;
    c.kitchen.maxFloor = 12;
    c.kitchen.barrierStep = 5;
    c.lastingMultiplier = 2.0;
    c.restaurants = {{"first", "", 1, 1, 50, 1, 1},
                     {"second", "harbour", 1e3, 1e3, 4e4, 1.5, 1e3},
                     {"third", "sky", 1e6, 1e6, 7e7, 2, 1e6}};
    return c;
}

// Floors are numbered from 0, so WithFloors(12) ends at floor 11 and WithFloors(0) leaves the
// kitchen empty. The stamp is kCreated, and cash keeps its default.
Restaurant WithFloors(int floors) {
    Restaurant restaurant;
    restaurant.dateTime = engine::TimeText::Format(kCreated);
    for (int floor = 0; floor < floors; ++floor) {
        restaurant.kitchen.push_back(KitchenData{3, floor, 0.0});
    }
    return restaurant;
}

// Members are constructed in the order they are declared: run_ needs log_, and chain_ needs the
// database and the configuration, so chain_ stays last.
class RestaurantChainTest : public ::testing::Test {
protected:
    engine::Log log_{engine::Log::Echo::Quiet};
    engine::RunContext run_{log_};
    economy::Configuration configuration_ = ThreeRestaurants();
    // Starts without restaurants; each test pushes its own, the first one at index 0.
    Database database_;
    RestaurantChain chain_{database_, configuration_};
};

// What the restaurants screen lists for saves at each stage of the chain.
TEST_F(RestaurantChainTest, EntriesFollowTheSave) {
    // floors has one number per open restaurant, while open, current and finished have one flag
    // per restaurant of the content, so always three.
    struct Case {
        const char* name;
        std::vector<int> floors;  // per open restaurant
        int target;
        std::vector<bool> open, current, finished;
        int finishedCount;
        double multiplier;
        bool button;
    };
    // Finished means all 12 floors: 10 floors already show the button but count as 0 finished. The
    // multiplier is 2.0 once per finished restaurant, so 0, 1 and 2 finished give 1.0, 2.0 and
    // 4.0.
    const std::vector<Case> cases = {
        {"a new game",
         {0},
         0,
         {true, false, false},
         {true, false, false},
         {false, false, false},
         0,
         1.0,
         false},
        {"below the last barrier",
         {9},
         0,
         {true, false, false},
         {true, false, false},
         {false, false, false},
         0,
         1.0,
         false},
        {"at the last barrier",
         {10},
         0,
         {true, false, false},
         {true, false, false},
         {false, false, false},
         0,
         1.0,
         true},
        {"the second open, playing it",
         {12, 3},
         1,
         {true, true, false},
         {false, true, false},
         {true, false, false},
         1,
         2.0,
         true},
        {"all three, two finished, back in the first",
         {12, 12, 0},
         0,
         {true, true, true},
         {true, false, false},
         {true, true, false},
         2,
         4.0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned in place because chain_ was built on this very object; the new value clears the
        // restaurants of the case before.
        database_ = Database{};
        for (int floors : c.floors) {
            database_.restaurant.push_back(WithFloors(floors));
        }
        database_.targetRestaurant = c.target;
        database_.restaurant[0].idleCash = 125.0;
        const std::vector<RestaurantEntry> entries = chain_.Entries();
        // Stops the test here on a wrong size, since the loop below indexes entries 0 to 2.
        ASSERT_EQ(entries.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const RestaurantEntry& entry = entries[static_cast<std::size_t>(i)];
            EXPECT_EQ(entry.index, i);
            EXPECT_EQ(entry.nameId, configuration_.restaurants[static_cast<std::size_t>(i)].name);
            EXPECT_EQ(entry.look, configuration_.restaurants[static_cast<std::size_t>(i)].look);
            EXPECT_EQ(entry.maxFloors, 12);
            EXPECT_EQ(entry.open, c.open[static_cast<std::size_t>(i)]);
            EXPECT_EQ(entry.current, c.current[static_cast<std::size_t>(i)]);
            EXPECT_EQ(entry.finished, c.finished[static_cast<std::size_t>(i)]);
            // c.floors ends with the open restaurants, so the condition also keeps the index in
            // range: in a new game, i = 1 expects 0 without reading floors[1].
            EXPECT_EQ(entry.floors, entry.open ? c.floors[static_cast<std::size_t>(i)] : 0);
            // A closed restaurant names the one that must be finished before it: the third gives 1
            // even while the second is closed too. An open one gives -1.
            EXPECT_EQ(entry.opensAfter, entry.open ? -1 : i - 1);
        }
        EXPECT_EQ(entries[0].idleIncome, 125.0);
        EXPECT_EQ(chain_.Finished(), c.finishedCount);
        EXPECT_EQ(chain_.LastingMultiplier(), c.multiplier);
        EXPECT_EQ(chain_.ButtonShown(), c.button);
    }
}

// The 12 floors finish the restaurant and would show the button with three in the content, but
// here nothing can follow it.
TEST_F(RestaurantChainTest, OneRestaurantOfContentShowsNoButton) {
    configuration_.restaurants.resize(1);
    database_.restaurant.push_back(WithFloors(12));
    EXPECT_FALSE(chain_.ButtonShown());
    EXPECT_FALSE(chain_.OpenNextIfFinished(kNow)) << "there is no next one";
    EXPECT_EQ(database_.restaurant.size(), 1u);
}

TEST_F(RestaurantChainTest, TheLastFloorOpensTheNextWithItsStartCashParked) {
    database_.cash = 9e9;
    database_.restaurant.push_back(WithFloors(11));
    EXPECT_FALSE(chain_.OpenNextIfFinished(kNow)) << "a floor is still to buy";
    // WithFloors(11) made floors 0 to 10, so floor 11 is the twelfth and reaches maxFloor.
    database_.restaurant[0].kitchen.push_back(KitchenData{1, 11, 0.0});
    ASSERT_TRUE(chain_.OpenNextIfFinished(kNow));
    ASSERT_EQ(database_.restaurant.size(), 2u);
    // Taken only after the opening, because growing the vector may move its elements and leave an
    // earlier reference dangling.
    const Restaurant& opened = database_.restaurant[1];
    EXPECT_EQ(opened.cash, 4e4);
    EXPECT_TRUE(opened.kitchen.empty());
    EXPECT_EQ(opened.barrier.nextBarrierFloor, 5);
    EXPECT_EQ(opened.dateTime, engine::TimeText::Format(kNow));
    EXPECT_EQ(database_.cash, 9e9) << "the cash in view stays the first's";
    EXPECT_EQ(database_.targetRestaurant, 0) << "opening does not switch";
    EXPECT_FALSE(chain_.OpenNextIfFinished(kNow)) << "the second is not finished yet";
    EXPECT_EQ(database_.restaurant.size(), 2u);
}

TEST_F(RestaurantChainTest, TheThirdIsTheLastToOpen) {
    database_.restaurant.push_back(WithFloors(12));
    database_.restaurant.push_back(WithFloors(12));
    ASSERT_TRUE(chain_.OpenNextIfFinished(kNow));
    // Index 2 exists only because the call above opened it, hence the ASSERT there.
    database_.restaurant[2] = WithFloors(12);
    EXPECT_FALSE(chain_.OpenNextIfFinished(kNow));
    EXPECT_EQ(database_.restaurant.size(), 3u);
}

// The cash of the restaurant being played lives in Database.cash and its own cash field is 0; the
// others keep theirs parked in that field. Going from 0 to 1 parks 123.5 in the first and takes
// 4e4 out of the second.
TEST_F(RestaurantChainTest, SwitchingParksTheCashAndStampsTheOneLeft) {
    database_.restaurant.push_back(WithFloors(12));
    database_.restaurant.push_back(WithFloors(2));
    database_.restaurant[1].cash = 4e4;
    database_.cash = 123.5;
    const std::string secondStamp = database_.restaurant[1].dateTime;

    ASSERT_TRUE(chain_.Switch(1, kNow));
    EXPECT_EQ(database_.targetRestaurant, 1);
    EXPECT_EQ(database_.cash, 4e4);
    EXPECT_EQ(database_.restaurant[1].cash, 0.0) << "the cash in view lives in Database.cash";
    EXPECT_EQ(database_.restaurant[0].cash, 123.5);
    EXPECT_EQ(database_.restaurant[0].dateTime, engine::TimeText::Format(kNow));
    EXPECT_EQ(database_.restaurant[1].dateTime, secondStamp)
        << "the one returned to keeps the stamp its time away counts from";

    // Spends 1000 in the second, so 39000 must be parked there on the way back while the first's
    // 123.5 returns untouched.
    database_.cash = 4e4 - 1000.0;
    ASSERT_TRUE(chain_.Switch(0, kNow + std::chrono::minutes(3)));
    EXPECT_EQ(database_.cash, 123.5);
    EXPECT_EQ(database_.restaurant[1].cash, 4e4 - 1000.0);
    EXPECT_EQ(database_.restaurant[0].cash, 0.0);
}

TEST_F(RestaurantChainTest, RefusesASwitchToNoOpenRestaurant) {
    database_.restaurant.push_back(WithFloors(12));
    database_.restaurant.push_back(WithFloors(0));
    database_.cash = 10.0;
    // 0 is already being played, 2 is in the content but not open, 3 lies past the content and -1
    // before it.
    for (int index : {0, 2, 3, -1}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(chain_.CanSwitchTo(index));
        EXPECT_FALSE(chain_.Switch(index, kNow));
    }
    EXPECT_EQ(database_.cash, 10.0);
    EXPECT_EQ(database_.targetRestaurant, 0);
    EXPECT_TRUE(chain_.CanSwitchTo(1));
    // A save with more restaurants than the content lists plays only those it lists.
    configuration_.restaurants.resize(1);
    EXPECT_FALSE(chain_.CanSwitchTo(1));
}

}  // namespace
}  // namespace state
