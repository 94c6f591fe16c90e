// A game of more than one restaurant, played headless: finishing the first opens the next,
// switching saves and starts the game again on the other with its own cash, floors, managers
// and boosts, the restaurant left behind earns its idle income until the player comes back,
// and every finished restaurant multiplies the income of all of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "app/GameSession.h"
#include "economy/GameUtilities.h"
#include "economy/RestaurantConfiguration.h"
#include "engine/Picture.h"
#include "localization/NOLTLocalization.h"
#include "state/RestaurantChain.h"

namespace {

using economy::Location;
using Currencies = economy::GameUtilities::Currencies;

const std::string kBarrier = Declared("Barrier");
const std::string kToast = Declared("Toast", "Text");
const std::string kCash = Declared("HUD", "Cash/Value");
const std::string kIdle = Declared("HUD", "Idle/Value");
const std::string kOffline = Declared("OfflinePopup");
const std::string kLoading = Declared("Loading");
// The two faces of the loading screen, the first for a start of the program and the second for a
// switch of restaurant. The test below expects one of them shown and the other hidden.
const std::string kLaunchArt = Declared("Loading", "Launch");
const std::string kPassage = Declared("Loading", "Passage");

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

// The helpers build saves and work out the expected income from the formulas, apart from the
// running game, so the tests compare two separate ways to the same number.
class RestaurantsPlayTest : public PlayerFixture {
protected:
    RestaurantsPlayTest() : PlayerFixture("kt-restaurants") {}

    int32_t MaxFloor() const { return configuration.kitchen.maxFloor; }

    // A restaurant of `floors` floors at `level`; the first `managed` floors, the elevator and
    // the counter with a manager each when `managed` is above 0.
    state::Restaurant Built(int32_t floors, int32_t level, int32_t managed) const {
        state::Restaurant restaurant =
            state::NewRestaurant(configuration, engine::TimeText::Format(clock.Now()));
        for (int32_t floor = 0; floor < floors; ++floor) {
            restaurant.kitchen.push_back(state::KitchenData{level, floor, 0.0});
        }
        // managed may be larger than floors, so it is cut to the floors there are. Built(4, 5, 1)
        // seats three managers: one on floor 0, one at the elevator and one at the counter.
        for (int32_t floor = 0; floor < std::min(managed, floors); ++floor) {
            restaurant.profile.push_back(Seated(Location::Kitchen, floor));
        }
        if (managed > 0) {
            restaurant.profile.push_back(Seated(Location::Elevator));
            // The counter's manager goes in last; a test below relies on finding it at
            // profile.back().
            restaurant.profile.push_back(Seated(Location::Restaurant));
        }
        // The recruitment counts agree with the managers seated above, as in a save where each was
        // hired in play.
        restaurant.kitchenRecruitment = std::min(managed, floors);
        restaurant.elevatorRecruitment = managed > 0 ? 1 : 0;
        restaurant.restaurantRecruitment = managed > 0 ? 1 : 0;
        restaurant.elevator.level = level;
        restaurant.restaurant.level = level;
        // The next barrier stands above the floors owned.
        restaurant.barrier.nextBarrierFloor = NextBarrierAbove(floors);
        return restaurant;
    }

    state::Database SaveOf(std::vector<state::Restaurant> restaurants, int32_t target) const {
        return RestaurantsSave(std::move(restaurants), target);
    }

    // What restaurant `index` plays with when `finished` restaurants have every floor.
    economy::Configuration Figures(int32_t index, int32_t finished) const {
        // finished matters because each finished restaurant raises the figures of all of them by
        // the lasting multiplier.
        return economy::ForRestaurant(configuration, index, finished);
    }

    // The idle income of a restaurant record on the figures it plays with.
    double IdleIncomeOn(const economy::Configuration& figures,
                        const state::Restaurant& restaurant) const {
        const economy::GameProcess formulas(figures);
        // Only an assigned manager counts. The floor is compared for kitchens alone, so the 0
        // passed for the elevator and the counter has no effect.
        const auto seated = [&](Location location, int32_t floor) {
            return std::any_of(
                restaurant.profile.begin(), restaurant.profile.end(),
                [&](const state::ManagerProfile& profile) {
                    return profile.assign && profile.location == location &&
                           (location != Location::Kitchen || profile.kitchenFloor == floor);
                });
        };
        // Idle income needs the whole chain to run by itself: without a manager at both the
        // elevator and the counter nothing reaches the till, whatever the kitchens make.
        if (!seated(Location::Elevator, 0) || !seated(Location::Restaurant, 0)) {
            return 0.0;
        }
        double kitchens = 0.0;
        for (const state::KitchenData& floor : restaurant.kitchen) {
            // A floor without a manager adds nothing, though it still lengthens the elevator's way
            // below.
            if (seated(Location::Kitchen, floor.floor)) {
                kitchens +=
                    formulas.GetKitchenProperties(KitchenDistance(), floor.floor, floor.level, 1.0f)
                        .totalExtraction;
            }
        }
        const auto floors = static_cast<int32_t>(restaurant.kitchen.size());
        // The slowest of the three stages sets the pace. With kitchens at 300, the elevator at 200
        // and the counter at 500 the chain moves 200, and an idleCashRate of 10 percent makes that
        // 20. At least one floor is counted, so the elevator's distance never becomes 0.
        const double slowest = std::min(
            {kitchens,
             formulas
                 .GetElevatorProperties(
                     state::GameManager::floorDistance * static_cast<float>(std::max(floors, 1)),
                     restaurant.elevator.level)
                 .transportation,
             formulas.GetRestaurantProperties(RestaurantDistance(), restaurant.restaurant.level)
                 .transportation});
        return economy::Rounding::RoundEven(slowest / 100.0 * figures.general.idleCashRate);
    }

    // Ask again after each restart instead of keeping the reference: it belongs to the game that
    // is running now.
    const state::RestaurantChain& Chain() {
        const state::RestaurantChain* chain = game->Restaurants();
        EXPECT_NE(chain, nullptr);
        return *chain;
    }

    // The player picks another restaurant; the program starts the game again on it, as it
    // does once the frame is over.
    void SwitchTo(int index) {
        // SwitchRestaurant only saves and asks for the restart; the new restaurant is in play
        // after Restart(). A failed assertion leaves this helper, not the test that called it.
        ASSERT_TRUE(game->SwitchRestaurant(index));
        ASSERT_TRUE(game->RestartRequested());
        Restart();
    }
};

TEST_F(RestaurantsPlayTest, BuyingTheLastFloorOpensTheSecondRestaurant) {
    // One floor short of the top, so the next purchase is floor MaxFloor() - 1, counted from 0.
    StoreSave(SaveOf({Built(MaxFloor() - 1, 1, 0)}, 0));
    Launch();
    // SetCash adds to the balance, so the difference brings it to exactly the price: for a price
    // of 500 and a balance of 120 it adds 380. That is why the balance is 0 after the purchase.
    Hub().SetCash(process.GetFloorPrice(MaxFloor() - 1) - Record().cash);
    EXPECT_EQ(Record().restaurant.size(), 1u);
    EXPECT_FALSE(Chain().Entries().at(1).open);
    // The index of the restaurant that has to be finished first.
    EXPECT_EQ(Chain().Entries().at(1).opensAfter, 0);

    ASSERT_TRUE(Click(Declared("Barrier", "Purchase/Cash")));
    ASSERT_EQ(Record().restaurant.size(), 2u);
    EXPECT_EQ(TextAt(kToast), Text("restaurantopened"));
    EXPECT_TRUE(Shown(kToast));
    EXPECT_EQ(Record().targetRestaurant, 0) << "the player stays where the floor was bought";
    EXPECT_EQ(Record().cash, 0.0);
    const state::Restaurant& opened = Record().restaurant[1];
    // The start cash waits in the new restaurant's own record; the balance in play still belongs
    // to the first.
    EXPECT_EQ(opened.cash, configuration.restaurants[1].startCash);
    EXPECT_TRUE(opened.kitchen.empty());
    EXPECT_TRUE(Chain().Entries()[0].finished);
    EXPECT_TRUE(Chain().Entries()[1].open);
    // The third restaurant waits for the second to be finished, so one purchase opens only one.
    EXPECT_FALSE(Chain().Entries()[2].open);
    EXPECT_TRUE(Chain().ButtonShown());

    Restart();
    EXPECT_EQ(Record().restaurant.size(), 2u) << "the opening was saved";
    EXPECT_NE(TextAt(kToast), Text("restaurantopened")) << "it opens once";
}

// A save whose last floor was bought before there were more restaurants opens the next at
// its start.
TEST_F(RestaurantsPlayTest, ASaveWithEveryFloorOpensTheSecondRestaurantAtItsStart) {
    StoreSave(SaveOf({Built(MaxFloor(), 3, 0)}, 0));
    Launch();
    // The opening is checked after a frame of play; the player has not pressed anything.
    Frames(1);
    ASSERT_EQ(Record().restaurant.size(), 2u);
    EXPECT_EQ(Record().restaurant[1].cash, configuration.restaurants[1].startCash);
    EXPECT_EQ(TextAt(kToast), Text("restaurantopened"));
    EXPECT_TRUE(Shown(kToast));
    EXPECT_EQ(Chain().Finished(), 1);
}

TEST_F(RestaurantsPlayTest, SwitchingBackAndForthKeepsEachRestaurantsOwnGame) {
    // Managers sit on floors 0 to 2, which is why floor 2 is expected to have one below and floor
    // 3 none.
    state::Restaurant first = Built(MaxFloor(), 40, 3);
    first.boost.boostRemaining = 1800;
    first.boost.boosts.push_back(state::Boost{600, 2, 600});
    state::Restaurant second = Built(4, 5, 1);
    second.profile.back().assign = false;  // the counter's manager waits for a seat
    second.cash = 2e6;
    state::Database save = SaveOf({first, second}, 0);
    // The save's own cash is the balance of the restaurant in play; the cash in each record is
    // what is parked while the player is elsewhere.
    save.cash = 12345.0;
    save.diamond = 77;
    StoreSave(save);

    Launch();
    EXPECT_EQ(TextAt(kCash), Currencies::Convert(12345.0));
    SwitchTo(1);
    EXPECT_EQ(Record().targetRestaurant, 1);
    EXPECT_EQ(Record().cash, 2e6);
    EXPECT_EQ(TextAt(kCash), Currencies::Convert(2e6));
    EXPECT_EQ(Record().restaurant[0].cash, 12345.0) << "the first's cash waits for it";
    // The parked 2e6 moved into the balance, so its record must hold 0, or the money would exist
    // twice.
    EXPECT_EQ(Record().restaurant[1].cash, 0.0);
    EXPECT_EQ(Hub().kitchenController.size(), 4u);
    EXPECT_EQ(Hub().kitchenController[0]->Level(), 5);
    EXPECT_TRUE(Hub().kitchenController[0]->Manager().HasManager());
    EXPECT_FALSE(Hub().restaurant->Manager().HasManager());
    // The first restaurant's boosts stay in its record and must not speed up the second.
    EXPECT_EQ(Current().boost.boostRemaining, 0);
    EXPECT_TRUE(Current().boost.boosts.empty());
    EXPECT_EQ(Record().diamond, 77) << "diamonds are shared";

    // Spent in the second restaurant: 2e6 - 5e5 leaves the 1.5e6 that is parked on the way back.
    // The diamonds go from 77 to 70 for both, as there is only one store of them.
    Hub().SetCash(-5e5);
    Hub().SetDiamond(-7);
    SwitchTo(0);
    EXPECT_EQ(Record().targetRestaurant, 0);
    EXPECT_EQ(Record().cash, 12345.0);
    EXPECT_EQ(Record().restaurant[1].cash, 1.5e6);
    EXPECT_EQ(Record().diamond, 70);
    EXPECT_EQ(Hub().kitchenController.size(), static_cast<std::size_t>(MaxFloor()));
    EXPECT_EQ(Hub().kitchenController[2]->Level(), 40);
    EXPECT_TRUE(Hub().kitchenController[2]->Manager().HasManager());
    EXPECT_FALSE(Hub().kitchenController[3]->Manager().HasManager());
    EXPECT_TRUE(Hub().elevator->Manager().HasManager());
    EXPECT_TRUE(Hub().restaurant->Manager().HasManager());
    // Less the countdown's first second at each of the two starts.
    EXPECT_EQ(Current().boost.boostRemaining, 1800 - 2);
    ASSERT_EQ(Current().boost.boosts.size(), 1u);
    EXPECT_EQ(Current().boost.boosts[0].remaining, 600 - 2);
    EXPECT_EQ(Record().restaurant.size(), 2u) << "switching opens nothing";
}

TEST_F(RestaurantsPlayTest, TheRestaurantLeftBehindPaysItsIdleIncomeWhenThePlayerReturns) {
    const int32_t cap = configuration.general.maxOfflineTime;
    // The two cases differ in what is paid: the second is three times the cap, so two thirds of
    // that time earns nothing.
    for (const std::chrono::seconds away :
         {std::chrono::seconds(3600), std::chrono::seconds(cap * 3)}) {
        SCOPED_TRACE(std::to_string(away.count()) + " s away");
        state::Restaurant first = Built(5, 10, 5);
        first.idleCash = IdleIncomeOf(first);
        ASSERT_GT(first.idleCash, 0.0);
        state::Restaurant second = Built(2, 3, 2);
        // Neither restaurant has all its floors, so the figures are those for none finished.
        second.idleCash = IdleIncomeOn(Figures(1, 0), second);
        StoreSave(SaveOf({first, second}, 0));
        Launch();
        EXPECT_FALSE(Shown(kOffline));

        SwitchTo(1);
        // A copy, because the record it comes from is read again after more saves.
        const std::string leftAt = Record().restaurant[0].dateTime;
        EXPECT_EQ(leftAt, engine::TimeText::Format(clock.Now()));
        EXPECT_EQ(game->Data().LastSaved(), engine::TimeText::Parse(leftAt))
            << "the switch was a save, whatever the stamp of the restaurant it plays";
        EXPECT_FALSE(Shown(kOffline)) << "no time away from the second yet";
        // Autosaves in the second stamp only the second.
        Play(40.0);
        clock.Advance(std::chrono::seconds(5));
        Play(40.0);
        ASSERT_TRUE(game->Data().SaveDatabase());
        EXPECT_EQ(StoredSave()->restaurant[0].dateTime, leftAt);
        EXPECT_EQ(StoredSave()->restaurant[1].dateTime, engine::TimeText::Format(clock.Now()));

        // The 5 seconds already passed above are taken off, so the whole absence is exactly away:
        // 5 + 3595 = 3600.
        clock.Advance(away - std::chrono::seconds(5));
        // Read before the switch, which saves the second restaurant for the last time and stamps
        // it with this moment.
        const std::string secondLeftAt = engine::TimeText::Format(clock.Now());
        SwitchTo(0);
        const double idle = IdleIncomeOn(Figures(0, 0), first);
        EXPECT_EQ(Current().idleCash, idle);
        // Time beyond the cap is not paid: three times the cap still counts as cap seconds.
        const auto counted = static_cast<double>(std::min<int64_t>(away.count(), cap));
        ASSERT_TRUE(Shown(kOffline));
        EXPECT_EQ(TextAt(Declared("OfflinePopup", "Window/Amount")),
                  Currencies::Convert(idle * counted));
        EXPECT_EQ(Record().restaurant[1].dateTime, secondLeftAt) << "the second keeps its stamp";
        // Read with the popup still open, so the difference after Collect is the offline pay
        // alone.
        const double cash = Record().cash;
        ASSERT_TRUE(Click(Declared("OfflinePopup", "Window/Collect")));
        EXPECT_EQ(Record().cash, cash + idle * counted);
        // Ends this round's game before the next round stores a save of its own.
        game.reset();
    }
}

TEST_F(RestaurantsPlayTest, EveryFinishedRestaurantMultipliesTheIncomeOfEveryRestaurant) {
    // It has every floor, so it counts as finished from the start, and the multiplier applies on
    // launch.
    state::Restaurant first = Built(MaxFloor(), 120, 4);
    first.idleCash = IdleIncomeOf(first);  // as saved before the first was finished
    state::Restaurant second = Built(3, 12, 3);
    // Also the income from before the multiplier. The game is expected to work it out anew on
    // loading and not to trust the stored number.
    second.idleCash = IdleIncomeOn(Figures(1, 0), second);
    StoreSave(SaveOf({first, second}, 1));
    Launch();
    ASSERT_EQ(Chain().Finished(), 1);
    EXPECT_EQ(Chain().LastingMultiplier(), configuration.lastingMultiplier);

    // The second restaurant's stations move its scale times the multiplier.
    const economy::Configuration secondFigures = Figures(1, 1);
    const economy::GameProcess secondFormulas(secondFigures);
    // Floor 1 at level 12, as Built made it; the expected value comes from the second restaurant's
    // scaled figures.
    EXPECT_EQ(Hub().kitchenController[1]->TotalExtraction(),
              secondFormulas.GetKitchenProperties(KitchenDistance(), 1, 12, 1.0f).totalExtraction);
    const double idle = IdleIncomeOn(secondFigures, second);
    EXPECT_EQ(Current().idleCash, idle);
    EXPECT_EQ(TextAt(kIdle), Currencies::Convert(idle) + "/s");
    // The bound is 1.9 and not 2 because each income is rounded before the two are compared.
    EXPECT_GT(idle, 1.9 * second.idleCash) << "about twice what it made before";

    // And so do the first's, finished itself.
    SwitchTo(0);
    const economy::Configuration firstFigures = Figures(0, 1);
    const economy::GameProcess firstFormulas(firstFigures);
    EXPECT_EQ(Hub().kitchenController[0]->TotalExtraction(),
              firstFormulas.GetKitchenProperties(KitchenDistance(), 0, 120, 1.0f).totalExtraction);
    // KitchenAt gives the figures without the multiplier, the base for the comparison.
    EXPECT_GT(Hub().kitchenController[0]->TotalExtraction(),
              1.9 * KitchenAt(0, 120).totalExtraction);
    EXPECT_EQ(Current().idleCash, IdleIncomeOn(firstFigures, first));
    EXPECT_GT(Current().idleCash, 1.9 * first.idleCash);
}

// Earnings shown but not collected, and food in the workers' hands, stay with the restaurant
// left: they are in its record as a quit would keep them.
TEST_F(RestaurantsPlayTest, ASwitchKeepsWhatWasOnItsWayInTheRestaurantLeft) {
    state::Restaurant first = Built(5, 10, 5);
    first.idleCash = IdleIncomeOf(first);
    // Stamped an hour back, so the launch offers 3600 seconds of idle income, the gain below.
    first.dateTime = engine::TimeText::Format(clock.Now() - std::chrono::hours(1));
    state::Restaurant second = Built(1, 1, 0);
    state::Database save = SaveOf({first, second}, 0);
    save.cash = 1000.0;
    StoreSave(save);
    Launch();
    // The popup stays open and uncollected on purpose; the switch has to pay it out.
    ASSERT_TRUE(Shown(kOffline));
    const double gain = first.idleCash * 3600.0;
    Play(9.0);  // the cooks and the waiters carry food

    double onItsWay = 0.0;
    // Adds up the food in the kitchens' stocks, at the elevator's counter and in the workers'
    // hands. Where each part lies may change in the switch, but the sum must not.
    for (const state::KitchenStation* floor : Hub().kitchenController) {
        onItsWay += floor->Stock() + floor->InTransit();
    }
    onItsWay +=
        Current().elevator.cash + Hub().elevator->InTransit() + Hub().restaurant->InTransit();
    ASSERT_GT(onItsWay, 0.0);
    // Taken right before the switch, as play has gone on earning since the launch.
    const double cash = Record().cash;
    SwitchTo(1);
    EXPECT_EQ(Record().restaurant[0].cash, cash + gain) << "the uncollected earnings";
    // The record has no place for food in hands, so all of it must turn up in the stocks of the
    // floors and the elevator.
    double stocks = Record().restaurant[0].elevator.cash;
    for (const state::KitchenData& floor : Record().restaurant[0].kitchen) {
        stocks += floor.cash;
    }
    EXPECT_EQ(stocks, onItsWay) << "the food on its way is back in the stocks";

    SwitchTo(0);
    EXPECT_EQ(Record().cash, cash + gain);
    // Coming back at once must not offer the same hour again.
    EXPECT_FALSE(Shown(kOffline)) << "paid once";
}

// The restaurant finished by the floor just bought earns the multiplier it added at once.
TEST_F(RestaurantsPlayTest, TheLastFloorMultipliesTheIncomeOfItsOwnRestaurantAtOnce) {
    // Each floor has a manager, so the idle income is above 0 both before and after the purchase.
    state::Restaurant first = Built(MaxFloor() - 1, 150, MaxFloor() - 1);
    first.idleCash = IdleIncomeOf(first);
    StoreSave(SaveOf({first}, 0));
    Launch();
    // Kept from before the purchase; the same floor is measured again after it.
    const double before = Hub().kitchenController[0]->TotalExtraction();
    EXPECT_EQ(before, KitchenAt(0, 150).totalExtraction);
    Hub().SetCash(process.GetFloorPrice(MaxFloor() - 1) - Record().cash);
    ASSERT_TRUE(Click(kBarrier + "/Purchase/Cash"));
    ASSERT_EQ(Chain().Finished(), 1);

    const economy::Configuration figures = Figures(0, 1);
    const economy::GameProcess formulas(figures);
    EXPECT_EQ(Hub().kitchenController[0]->TotalExtraction(),
              formulas.GetKitchenProperties(KitchenDistance(), 0, 150, 1.0f).totalExtraction);
    EXPECT_GT(Hub().kitchenController[0]->TotalExtraction(), 1.9 * before);
    // The elevator now serves one floor more, so its expected speed is worked out over the full
    // height as well as on the multiplied figures.
    EXPECT_EQ(Hub().elevator->Transportation(),
              formulas
                  .GetElevatorProperties(
                      state::GameManager::floorDistance * static_cast<float>(MaxFloor()), 150)
                  .transportation);
    // Uses the record after the purchase, so the added floor counts in the elevator's distance.
    const double idle = IdleIncomeOn(figures, Current());
    EXPECT_EQ(Current().idleCash, idle);
    EXPECT_EQ(TextAt(kIdle), Currencies::Convert(idle) + "/s");
    EXPECT_GT(idle, 1.9 * first.idleCash);
}

// A save written before there were more restaurants (no parked cash in its record).
TEST_F(RestaurantsPlayTest, AnOldSaveLoadsAsOneRestaurant) {
    std::ifstream file(std::filesystem::path(KT_FIXTURES_DIR) / "golden" / "save.json");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The search starts at restaurantRecruitment, because a cash key earlier in the text belongs
    // to something else; only one after it would be the restaurant's parked cash.
    ASSERT_EQ(text.find("\"cash\":", text.find("\"restaurantRecruitment\"")), std::string::npos)
        << "the fixture is a save from before";
    // The fixture's game goes first, so the old text is written without a running game on the same
    // preferences.
    game.reset();
    {
        // The store lives only in this block and is closed again before Launch opens the
        // preferences.
        auto store = engine::PreferenceStore::Open(folder / "preferences.db");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetText(configuration.general.dataName, text));
    }
    // The same text read directly gives the values the launched game has to match.
    const auto before = state::DatabaseJson::FromText(text, NewSave());
    ASSERT_TRUE(before.value) << before.error;

    Launch();
    // The absent parked cash must load as a plain default and not be reported as damage that was
    // repaired.
    EXPECT_TRUE(game->LoadReport().mends.empty());
    ASSERT_EQ(Record().restaurant.size(), 1u);
    EXPECT_EQ(Record().cash, before.value->cash);
    EXPECT_EQ(Record().targetRestaurant, 0);
    EXPECT_EQ(Current().kitchen.size(), before.value->restaurant[0].kitchen.size());
    const std::vector<state::RestaurantEntry> entries = Chain().Entries();
    ASSERT_EQ(entries.size(), configuration.restaurants.size());
    EXPECT_TRUE(entries[0].open && entries[0].current);
    EXPECT_FALSE(entries[1].open);
    EXPECT_FALSE(Chain().ButtonShown());
    // With no restaurant finished the multiplier is neutral.
    EXPECT_EQ(Chain().LastingMultiplier(), 1.0);

    game->Quit();
    const auto stored = StoredSave();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->restaurant.size(), 1u);
    // The restaurant in play keeps its money in the save's own cash, so its parked cash is written
    // as 0.
    EXPECT_EQ(stored->restaurant[0].cash, 0.0);
}

TEST_F(RestaurantsPlayTest, ASaveWithThreeRestaurantsSurvivesARestart) {
    // The first two have every floor and the third only 7, so two count as finished.
    state::Restaurant first = Built(MaxFloor(), 8, 2);
    first.cash = 1.25e9;
    state::Restaurant second = Built(MaxFloor(), 6, 0);
    second.cash = 3.5e12;
    state::Restaurant third = Built(7, 2, 1);
    // The third is in play, so the cash set in the first two records is parked money that a
    // restart must leave alone.
    StoreSave(SaveOf({first, second, third}, 2));
    Launch();
    // Brings the balance to exactly 4e10, whatever it was after the launch.
    Hub().SetCash(4e10 - Record().cash);
    EXPECT_EQ(Chain().Finished(), 2);
    EXPECT_EQ(Record().restaurant.size(), 3u) << "three is all the content has";

    Restart();
    ASSERT_EQ(Record().restaurant.size(), 3u);
    EXPECT_EQ(Record().targetRestaurant, 2);
    EXPECT_EQ(Record().cash, 4e10);
    EXPECT_EQ(Record().restaurant[0].cash, 1.25e9);
    EXPECT_EQ(Record().restaurant[1].cash, 3.5e12);
    EXPECT_EQ(Current().kitchen.size(), 7u);
    EXPECT_EQ(Record().restaurant[0].kitchen.size(), static_cast<std::size_t>(MaxFloor()));
    // The multiplier applies once for each finished restaurant, so two of them square it: a
    // multiplier of 2 would give 4.
    EXPECT_EQ(Chain().LastingMultiplier(),
              configuration.lastingMultiplier * configuration.lastingMultiplier);

    // The switch trades places: the second's parked cash becomes the balance, and the 4e10 is
    // parked with the third.
    SwitchTo(1);
    EXPECT_EQ(Record().cash, 3.5e12);
    EXPECT_EQ(Record().restaurant[2].cash, 4e10);
}

}  // namespace

// In the window the program starts behind the loading screen; going to another restaurant is
// no new start: a short passage in the look and the name of the place the player goes to,
// there only while the game is built, and the next start of the program is a launch again.
TEST_F(RestaurantsPlayTest, GoingToAnotherRestaurantIsAPassageThereNotTheLaunchScreen) {
    StoreSave(SaveOf({Built(MaxFloor(), 3, 0), Built(2, 1, 0)}, 0));
    // The session runs a game of its own on the same save, so the fixture's game is ended first.
    game.reset();
    app::GameOptions options = Options();
    // Long enough to tell a launch, which has to last these 2 seconds, from a passage, which must
    // stay under half a second.
    options.loadingSeconds = 2.0f;
    app::GameSession session(options, clock, audio);
    ASSERT_TRUE(session.Launch()) << session.Error();
    // Looks in the scene of the game now running. A restart builds another game, so nodes found
    // before it must not be used after it.
    const auto node = [&](const std::string& path) { return session.Game().Scene().Find(path); };
    // Frames until the game plays; the game time that took.
    const auto secondsToPlay = [&] {
        // Set on each call, because the loop is a new one after a restart. Counting stops at 10
        // seconds, so a game that never starts to play does not hang the test.
        session.Game().Loop().Time().SetFixedStep(kFrame);
        double seconds = 0.0;
        while (!session.Game().Playing() && seconds < 10.0) {
            session.Game().Loop().RunFixedFrames(1, kFrame);
            seconds += kFrame;
        }
        return seconds;
    };
    ASSERT_NE(node(kLaunchArt), nullptr);
    EXPECT_TRUE(node(kLaunchArt)->IsShown());
    EXPECT_FALSE(node(kPassage)->IsShown());
    EXPECT_GE(secondsToPlay(), 2.0) << "the program's start keeps the loading screen's time";

    // The switch is what makes the next restart a passage; the restart further down comes without
    // one.
    ASSERT_TRUE(session.Game().SwitchRestaurant(1));
    ASSERT_EQ(session.Restart(), "");
    ASSERT_NE(node(kPassage), nullptr);
    EXPECT_TRUE(node(kPassage)->IsShown());
    EXPECT_FALSE(node(kLaunchArt)->IsShown());
    const auto* name = node(kPassage + "/Name")->GetComponent<engine::Label>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Text(), Text(configuration.restaurants[1].name));
    EXPECT_EQ(node(kLoading + "/Title")->GetComponent<engine::Label>()->Text(), "");
    // The sky comes from the look of the restaurant the player goes to: a look named "x" gives
    // "looks/x/sky_top".
    EXPECT_EQ(node(kPassage + "/Sky")->GetComponent<engine::Picture>()->Sprite(),
              "looks/" + configuration.restaurants[1].look + "/sky_top");
    EXPECT_LT(secondsToPlay(), 0.5) << "the passage lasts as long as the game takes to build";
    // The whole loading screen is gone once the game plays, not merely hidden.
    EXPECT_EQ(node(kLoading), nullptr);
    EXPECT_EQ(session.Game().Data().database.targetRestaurant, 1);

    // A restart that is no switch (a pasted save) starts as the program does.
    ASSERT_EQ(session.Restart(), "");
    // The passage was for one restart only; the switch before it must not colour this one.
    EXPECT_TRUE(node(kLaunchArt)->IsShown());
    EXPECT_FALSE(node(kPassage)->IsShown());
    EXPECT_GE(secondsToPlay(), 2.0);
}

// The toast that tells of the new restaurant says where to go: the bottom bar's button, by the
// name the button shows, in either language.
TEST_F(RestaurantsPlayTest, TheOpeningToastNamesTheButtonThatLeadsThere) {
    const std::string button = Declared("BottomBar", "Restaurants");
    for (const char* code : {"en", "zh"}) {
        SCOPED_TRACE(code);
        // The game goes before the language changes, so the next one is built in that language
        // throughout.
        game.reset();
        language = code;
        // A fresh save with the last floor still to buy, so the opening happens again in each
        // language.
        StoreSave(SaveOf({Built(MaxFloor() - 1, 1, 0)}, 0));
        Launch();
        Hub().SetCash(process.GetFloorPrice(MaxFloor() - 1) - Record().cash);
        ASSERT_TRUE(Click(kBarrier + "/Purchase/Cash"));
        ASSERT_EQ(TextAt(kToast), Text("restaurantopened"));
        Frames(1);
        EXPECT_TRUE(Shown(button));
        const std::string caption = TextAt(button + "/Title");
        // An empty caption would be found in any text, so the search below would prove nothing.
        ASSERT_FALSE(caption.empty());
        EXPECT_NE(TextAt(kToast).find(caption), std::string::npos)
            << TextAt(kToast) << " does not name " << caption;
    }
}

// Finishing a restaurant multiplies the income of the ones away as well: the restaurants screen
// shows their idle income on the new multiplier at once, as each earns it when played again.
TEST_F(RestaurantsPlayTest, FinishingARestaurantRaisesTheIdleIncomeShownForTheOnesAway) {
    // Finished, with a manager on each floor, so the income of the restaurant away is above 0 and
    // can be seen to grow.
    state::Restaurant first = Built(MaxFloor(), 40, MaxFloor());
    first.idleCash = IdleIncomeOn(Figures(0, 1), first);
    // One floor short, so the purchase below finishes it while the first restaurant is away.
    state::Restaurant second = Built(MaxFloor() - 1, 20, MaxFloor() - 1);
    StoreSave(SaveOf({first, second}, 1));
    Launch();
    ASSERT_GT(first.idleCash, 0.0);
    EXPECT_EQ(Chain().Entries()[0].idleIncome, first.idleCash);
    // The second restaurant has prices of its own, already on the figures for one finished; the
    // fixture's process would give the first one's.
    const economy::Configuration harbour = Figures(1, 1);
    const economy::GameProcess prices(harbour);
    Hub().SetCash(prices.GetFloorPrice(MaxFloor() - 1) - Record().cash);
    ASSERT_TRUE(Click(kBarrier + "/Purchase/Cash"));
    ASSERT_EQ(Chain().Finished(), 2);

    // The expected income of the first with two finished, the multiplier applied twice instead of
    // once.
    const double earned = IdleIncomeOn(Figures(0, 2), first);
    ASSERT_GT(earned, 1.9 * first.idleCash);
    // The restaurant away is compared to within 1; once it is played again below, its income has
    // to match exactly.
    EXPECT_NEAR(Chain().Entries()[0].idleIncome, earned, 1.0);
    SwitchTo(0);
    EXPECT_EQ(Current().idleCash, earned);
    EXPECT_EQ(TextAt(kIdle), Currencies::Convert(earned) + "/s");
}
