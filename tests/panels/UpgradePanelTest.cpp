/*
 * Drives the upgrade panels of the kitchen, the elevator and the restaurant through a whole game
 * held by PanelGame, and compares what their labels, bars and buttons read with what an upgrade
 * then does to level, cash and diamonds. A typical test prepares a station with a level and a sum
 * of cash, opens its panel, picks a step, reads the texts and calls Upgrade. Changes to the
 * balance are handed to the game's constructor, while a boost is set before the panel opens or is
 * followed by a cash event, which makes the panel read it. Many expected figures are literals of
 * the shipped tuning, so retuning a station means working them out again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "PanelGame.h"
#include "economy/Configuration.h"
#include "economy/Enumerations.h"
#include "economy/GameUtilities.h"
#include "economy/NumberText.h"

namespace {

using economy::Location;
using panels::UpgradePanel;
using Station = PanelGame::Station;
using ::testing::ElementsAre;

// Given as a step, this asks for as many levels as the cash affords, not for a number of levels to
// add.
constexpr int32_t kMax = UpgradePanel::kMaxStep;
// A station is written as location, level and floor index. Cases below that leave the index out
// mean floor 0.
constexpr Station kFloor0{Location::Kitchen, 1, 0};
constexpr Station kElevator{Location::Elevator, 1, 0};
constexpr Station kRestaurant{Location::Restaurant, 1, 0};

// Bonus tables of the test's own, so the diamonds a step pays do not follow the tuning of the
// shipped file: the kitchen pays 1, 2, 3, ... at 10, 25, 50, ...; the elevator 2, 3, 5, ...
void KnownBonusTables(economy::Configuration& balance) {
    // The last entry sits at 400, the kitchen's maximum level, so even the final step from 399
    // pays, with 15 diamonds.
    balance.kitchen.bonus = {{10, 1},  {25, 2},  {50, 3},   {100, 5},  {150, 5},
                             {200, 8}, {250, 8}, {300, 10}, {350, 12}, {400, 15}};
    // At the same levels the sums differ from the kitchen's, 3 against 2 at level 25 and 5 against
    // 3 at level 50, so a lookup in the wrong table changes the total.
    balance.elevator.bonus = {{10, 2},   {25, 3},   {50, 5},   {100, 5},  {150, 5},  {200, 10},
                              {300, 10}, {400, 15}, {500, 15}, {600, 20}, {700, 20}, {800, 30}};
}

// The 50 in cash covers the price of 28 for one level, which is why the button is expected to be
// enabled on the first drawing.
TEST(UpgradePanelTest, ShowDrawsTheFloorAndOpensWithTheSoundOnce) {
    PanelGame game;
    game.Prepare(kFloor0, 50.0);
    panels::KitchenPopup& panel = *game.kitchenPopup;
    panel.Show(game.Floor(0));

    EXPECT_TRUE(panel.popup->IsShown());
    EXPECT_EQ(PanelGame::Text(panel.title), "kitchenlv1");
    EXPECT_EQ(PanelGame::Text(panel.currentLevel), "level 1");
    EXPECT_EQ(PanelGame::Text(panel.nextLevel), "nextboostatlevel 10");
    // The first bonus level is 10, so level 1 fills 1 / 10 of the bar, and the step of one level
    // takes the second bar to 2 / 10.
    EXPECT_FLOAT_EQ(panel.currentLevelFill->FillAmount(), 0.1f);
    // Floor 0 at level 1, its stove 3.8 units from the pick-up point.
    EXPECT_EQ(PanelGame::Text(panel.currentTransporter), "1");
    EXPECT_EQ(PanelGame::Text(panel.currentCapacity), "30");
    EXPECT_EQ(PanelGame::Text(panel.currentWorking), "10/s");
    EXPECT_EQ(PanelGame::Text(panel.currentSpeed), "1.5");
    // A load of 30 takes 3 seconds at 10 a second, and 3.8 units there and back at a speed of 1.5
    // take 5.07 more, so 30 / 8.07 = 3.72 a second, which reads 4.
    EXPECT_EQ(PanelGame::Text(panel.currentTotal), "4/s");
    // One level more: 33 a load, 11 a second.
    EXPECT_EQ(PanelGame::Text(panel.nextTransporter), "+0");
    EXPECT_EQ(PanelGame::Text(panel.nextCapacity), "+3");
    EXPECT_EQ(PanelGame::Text(panel.nextWorking), "+1/s");
    EXPECT_EQ(PanelGame::Text(panel.nextSpeed), "+0");
    // 33 / 8.07 = 4.09 rounds to 4 as well, so a real gain of 0.37 a second reads as none.
    EXPECT_EQ(PanelGame::Text(panel.nextTotal), "+0/s");
    EXPECT_EQ(PanelGame::Text(panel.levelNumber), "levelup x1");
    EXPECT_EQ(PanelGame::Text(panel.upgradePrice), "28");
    EXPECT_TRUE(PanelGame::ButtonEnabled(panel));
    EXPECT_FLOAT_EQ(panel.nextLevelFill->FillAmount(), 0.2f);
    EXPECT_EQ(PanelGame::Text(panel.bonusDiamond), "+0");
    // Without a bonus level in the step the label is hidden, although its text is still written as
    // +0.
    EXPECT_FALSE(panel.bonusDiamond->GetNode().IsShown());

    panel.Show(game.Floor(0));
    EXPECT_THAT(game.Sounds(), ElementsAre("Popup")) << "a panel already up is only redrawn";
}

TEST(UpgradePanelTest, GainsOfTenLevelsInEachFiguresForm) {
    PanelGame game;
    // Looking costs nothing: the gains of ten levels are drawn although there is no cash to buy
    // even one.
    game.Prepare(kFloor0, 0.0);
    panels::KitchenPopup& kitchen = *game.kitchenPopup;
    kitchen.Show(game.Floor(0));
    kitchen.SelectUpgradeStep(10);
    // Level 11: a second cook, 78 a load, 26 a second.
    EXPECT_EQ(PanelGame::Text(kitchen.nextTransporter), "+1");
    EXPECT_EQ(PanelGame::Text(kitchen.nextCapacity), "+48");
    EXPECT_EQ(PanelGame::Text(kitchen.nextWorking), "+16/s");
    EXPECT_EQ(PanelGame::Text(kitchen.nextSpeed), "+0");
    // 78 / 8.07 = 9.67 reads as 10, and 10 - 4 = 6.
    EXPECT_EQ(PanelGame::Text(kitchen.nextTotal), "+6/s");

    panels::ElevatorPopup& lift = *game.elevatorPopup;
    lift.Show();
    EXPECT_EQ(PanelGame::Text(lift.title), "elevatorlv1");
    EXPECT_EQ(PanelGame::Text(lift.currentLoad), "90");
    EXPECT_EQ(PanelGame::Text(lift.currentLoading), "45/s");
    EXPECT_EQ(PanelGame::Text(lift.currentSpeed), "2.02");
    EXPECT_EQ(PanelGame::Text(lift.currentTotal), "23/s");
    EXPECT_EQ(PanelGame::Text(lift.levelNumber), "levelup x1") << "each panel has its own step";
    lift.SelectUpgradeStep(10);
    // Level 11: 233 a load, taken at 116.5 rounded to the even 116, moving at 2.22.
    EXPECT_EQ(PanelGame::Text(lift.nextLoad), "+143");
    // The gain is taken between the two rounded figures: 116 - 45 = 71. The raw gain of 116.5 - 45
    // = 71.5 would round to the even 72 instead.
    EXPECT_EQ(PanelGame::Text(lift.nextLoading), "+71/s");
    // 2.22 - 2.02 = 0.2, written without a trailing zero.
    EXPECT_EQ(PanelGame::Text(lift.nextSpeed), "+0.2");
    EXPECT_EQ(PanelGame::Text(lift.nextTotal), "+38/s");
}

// Each case runs in a game of its own, reads the price label and then upgrades, so the label and
// the charge are checked for the same station, step and boost. The label is shortened for reading,
// while the charge keeps the whole price: 25360 reads 25.4K.
TEST(UpgradePanelTest, ShownPriceIsTheStationsAndIsWhatTheUpgradeCharges) {
    struct Case {
        Station station;
        int32_t step;
        // Percent the station's boost takes off the price: 30 turns 25360 into 25360 * 0.7 =
        // 17752.
        int32_t reduce;
        const char* shown;
        // The amount that leaves the cash, including a fraction the label rounds away: 1114 less
        // 20 percent is 891.2, shown as 891.
        double charged;
    };
    const Case cases[] = {
        {kFloor0, 1, 0, "28", 28.0},
        {{Location::Kitchen, 1, 1}, 1, 0, "167", 167.0},  // a higher floor's own base price
        {{Location::Kitchen, 5, 2}, 10, 0, "25.4K", 25360.0},
        {{Location::Kitchen, 5, 2}, 10, 30, "17.8K", 17752.0},
        {kElevator, 1, 0, "67", 67.0},
        {kElevator, 1, 20, "54", 53.6},  // charged with its fraction
        {kElevator, 10, 20, "891", 891.2},
        {kRestaurant, 1, 0, "67", 67.0},
        {kRestaurant, 10, 50, "557", 557.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PanelGame::Describe(c.station) + ", step " + std::to_string(c.step) + ", " +
                     std::to_string(c.reduce) + "% off");
        PanelGame game;
        game.Prepare(c.station, 1e6);
        // Set before the panel opens, so its first drawing already uses the reduced price and no
        // event has to be raised.
        game.BoostOf(c.station).upgradeCostReduced = c.reduce;
        UpgradePanel& panel = game.Open(c.station);
        panel.SelectUpgradeStep(c.step);
        EXPECT_EQ(PanelGame::Text(panel.upgradePrice), c.shown);
        EXPECT_TRUE(PanelGame::ButtonEnabled(panel));

        panel.Upgrade();
        EXPECT_EQ(game.LevelOf(c.station), c.station.level + c.step);
        EXPECT_DOUBLE_EQ(game.Cash(), 1e6 - c.charged);
    }
}

// "max" that affords nothing shows and prices one level, and the upgrade refuses it.
TEST(UpgradePanelTest, MaxStepWithTooLittleCashShowsOneLevelAndRefuses) {
    struct Case {
        Station station;
        double cash;
        const char* price;
    };
    // Each sum falls just short of one level, 27 against 28 and 66.9 against 67. The second would
    // pass for enough if the cash were rounded before the comparison.
    for (const Case& c : {Case{kFloor0, 27.0, "28"}, Case{kElevator, 66.9, "67"}}) {
        SCOPED_TRACE(PanelGame::Describe(c.station));
        PanelGame game;
        game.Prepare(c.station, c.cash);
        UpgradePanel& panel = game.Open(c.station);
        panel.SelectUpgradeStep(kMax);
        // The choice stays at max and only the display falls back to one level, so cash that
        // arrives later can raise the count without a new choice.
        EXPECT_EQ(panel.upgradeStep, kMax);
        EXPECT_EQ(PanelGame::Text(panel.levelNumber), "levelup x1");
        EXPECT_EQ(PanelGame::Text(panel.upgradePrice), c.price);
        EXPECT_FALSE(PanelGame::ButtonEnabled(panel));

        const int32_t diamonds = game.database.diamond;
        panel.Upgrade();
        EXPECT_EQ(game.LevelOf(c.station), 1);
        EXPECT_EQ(game.Cash(), c.cash);
        EXPECT_EQ(game.database.diamond, diamonds);
        EXPECT_THAT(game.Sounds(), ElementsAre("Popup")) << "a refusal is silent";
    }
}

// 300 buys levels 2 to 4 (314 would buy the fifth); a fifth of each price off buys one more,
// and that is what the upgrade takes and charges.
TEST(UpgradePanelTest, MaxStepCountsTheLevelsTheReducedPriceAffords) {
    PanelGame game;
    game.Prepare(kElevator, 300.0);
    UpgradePanel& panel = game.Open(kElevator);
    panel.SelectUpgradeStep(kMax);
    EXPECT_EQ(PanelGame::Text(panel.levelNumber), "levelup x3");

    // As the manager seat does when the skill starts: the listeners re-evaluate.
    game.elevator->boostController.upgradeCostReduced = 20;
    game.game->onCashChange.Raise(game.Cash());
    EXPECT_EQ(PanelGame::Text(panel.levelNumber), "levelup x4");
    // Four levels cost 314 at the full price, and 314 * 0.8 = 251.2 fits into 300. The label
    // rounds it to 251, while the charge below keeps the .2.
    EXPECT_EQ(PanelGame::Text(panel.upgradePrice), "251");

    panel.Upgrade();
    EXPECT_EQ(game.LevelOf(kElevator), 5);
    EXPECT_DOUBLE_EQ(game.Cash(), 300.0 - 251.2);
}

// A fixed step is not cut down to the levels that are left. 760 + 50 = 810 lies beyond 800, so the
// count and the price stay as asked, and both the button and Upgrade refuse.
TEST(UpgradePanelTest, StepBeyondTheLevelsLeftIsPricedButRefused) {
    PanelGame game;
    const Station nearTop{Location::Elevator, 760, 0};  // 40 levels below the maximum 800
    game.Prepare(nearTop, 1e300);
    UpgradePanel& panel = game.Open(nearTop);
    panel.SelectUpgradeStep(50);
    EXPECT_EQ(PanelGame::Text(panel.levelNumber), "levelup x50");
    // The expected text comes from the game's own price function and formatter, so this checks
    // that all 50 levels are priced, not how high the amount is.
    const double fifty = game.process.GetUpgradePrice(760, 50, 0, Location::Elevator, 0);
    EXPECT_EQ(PanelGame::Text(panel.upgradePrice),
              economy::GameUtilities::Currencies::Convert(fifty));
    EXPECT_FALSE(PanelGame::ButtonEnabled(panel)) << "the cash covers it, the maximum does not";

    panel.Upgrade();
    EXPECT_EQ(game.LevelOf(nearTop), 760);
    EXPECT_EQ(game.Cash(), 1e300);
}

// A bonus level pays when it lies above the old level and not above the new one. From 20 a step of
// 50 ends at 70, so 25 and 50 pay, while 10 is behind and 100 still ahead. A level the station
// already stands on pays nothing again.
TEST(UpgradePanelTest, StepPaysTheDiamondsOfEveryBonusLevelItCrosses) {
    struct Case {
        Station station;
        int32_t step;
        int32_t diamonds;
    };
    const Case cases[] = {
        {{Location::Kitchen, 9}, 1, 1},     // reaches 10
        {{Location::Kitchen, 24}, 1, 2},    // reaches 25
        {{Location::Kitchen, 20}, 50, 5},   // passes 25 and reaches 50: 2 + 3
        {{Location::Elevator, 24}, 50, 8},  // the elevator's own table: 3 + 5
        {{Location::Kitchen, 10}, 10, 0},   // 10 was reached before, 25 is not reached
        {{Location::Elevator, 11}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PanelGame::Describe(c.station) + ", step " + std::to_string(c.step));
        PanelGame game(KnownBonusTables);
        game.Prepare(c.station, 1e12);
        // Starting from 7 rather than 0 tells adding the bonus from overwriting the diamonds with
        // it.
        game.database.diamond = 7;
        UpgradePanel& panel = game.Open(c.station);
        panel.SelectUpgradeStep(c.step);
        EXPECT_EQ(PanelGame::Text(panel.bonusDiamond), "+" + std::to_string(c.diamonds));
        EXPECT_EQ(panel.bonusDiamond->GetNode().IsShown(), c.diamonds > 0);

        panel.Upgrade();
        EXPECT_EQ(game.database.diamond, 7 + c.diamonds);
    }
}

// A bar shows (level - last bonus level) / (next bonus level - last bonus level), with 0 as the
// start before the first one. Level 15 gives (15 - 10) / (25 - 10) = 5 / 15. The second bar
// measures the level after the step within that same stretch and is held at 1, even when the step
// runs into later stretches.
TEST(UpgradePanelTest, BarsShowTheWayFromTheLastBonusLevelToTheNext) {
    struct Case {
        int32_t level;
        int32_t step;
        float current;
        float next;
    };
    const Case cases[] = {
        {5, 1, 5.0f / 10, 6.0f / 10},  // from 0 towards 10
        {10, 1, 0.0f, 1.0f / 15},      // from 10 towards 25
        {15, 1, 5.0f / 15, 6.0f / 15},
        {15, 10, 5.0f / 15, 1.0f},  // the step reaches the bonus level
        {15, 50, 5.0f / 15, 1.0f},  // and beyond: the bar stays full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", step " + std::to_string(c.step));
        PanelGame game;
        const Station floor{Location::Kitchen, c.level};
        game.Prepare(floor, 0.0);
        UpgradePanel& panel = game.Open(floor);
        panel.SelectUpgradeStep(c.step);
        EXPECT_FLOAT_EQ(panel.currentLevelFill->FillAmount(), c.current);
        EXPECT_FLOAT_EQ(panel.nextLevelFill->FillAmount(), c.next);
    }
}

TEST(UpgradePanelTest, NoBonusLevelLeftReadsBoostMaximumWithFullBars) {
    // Cuts the table after its second entry, so level 30 has no bonus level ahead. With no stretch
    // to measure, the bars are full by rule and not by division.
    PanelGame game([](economy::Configuration& balance) { balance.kitchen.bonus.resize(2); });
    const Station floor{Location::Kitchen, 30};  // above the last bonus level, 25
    game.Prepare(floor, 1e12);
    UpgradePanel& panel = game.Open(floor);
    EXPECT_EQ(PanelGame::Text(panel.nextLevel), "boostmaximum");
    EXPECT_FLOAT_EQ(panel.currentLevelFill->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(panel.nextLevelFill->FillAmount(), 1.0f);
    EXPECT_FALSE(panel.bonusDiamond->GetNode().IsShown());
}

// The step to the top pays the last bonus; from then on the panel reads "max" and refuses.
TEST(UpgradePanelTest, AtTheMaximumLevelEveryNextLabelReadsMax) {
    PanelGame game(KnownBonusTables);
    // One level below the top, so the upgrade lands on 400, which is both the maximum and the last
    // bonus level of the test's table.
    const Station floor{Location::Kitchen, 399};
    game.Prepare(floor, 1e300);
    game.database.diamond = 0;
    panels::KitchenPopup& panel = *game.kitchenPopup;
    panel.Show(game.Floor(0));
    EXPECT_FALSE(panel.IsMaxLevel());
    panel.Upgrade();
    // An ASSERT, since the expectations that follow hold only for a station that has really
    // arrived at its maximum.
    ASSERT_EQ(game.LevelOf(floor), 400);
    EXPECT_EQ(game.database.diamond, 15);
    EXPECT_TRUE(panel.IsMaxLevel());

    // The list holds the gain labels and also levelNumber, which has no step left to name at the
    // top.
    for (const engine::Label* next : {panel.nextTransporter, panel.nextCapacity, panel.nextWorking,
                                      panel.nextSpeed, panel.nextTotal, panel.levelNumber}) {
        EXPECT_EQ(PanelGame::Text(next), "max") << next->GetNode().Name();
    }
    EXPECT_EQ(PanelGame::Text(panel.upgradePrice), "0");
    EXPECT_FALSE(PanelGame::ButtonEnabled(panel));
    EXPECT_EQ(PanelGame::Text(panel.nextLevel), "boostmaximum");
    EXPECT_FLOAT_EQ(panel.currentLevelFill->FillAmount(), 1.0f);
    // What the last step showed stays.
    EXPECT_FLOAT_EQ(panel.nextLevelFill->FillAmount(), 1.0f);
    EXPECT_EQ(PanelGame::Text(panel.bonusDiamond), "+15");

    const double cash = game.Cash();
    panel.Upgrade();
    panel.SelectUpgradeStep(10);
    EXPECT_EQ(game.LevelOf(floor), 400);
    EXPECT_EQ(game.Cash(), cash);
    EXPECT_EQ(PanelGame::Text(panel.levelNumber), "max") << "no redraw for a new step";
}

// Only the maximum itself is "max": a record above it is refused by the level check instead.
TEST(UpgradePanelTest, IsMaxLevelOnlyAtTheMaximumItself) {
    struct Case {
        Station station;
        bool max;
    };
    const Case cases[] = {
        {{Location::Kitchen, 399}, false},   {{Location::Kitchen, 400}, true},
        {{Location::Kitchen, 401}, false},   {{Location::Elevator, 400}, false},
        {{Location::Elevator, 800}, true},   {{Location::Restaurant, 799}, false},
        {{Location::Restaurant, 800}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PanelGame::Describe(c.station));
        PanelGame game;
        game.Prepare(c.station, 1e300);
        UpgradePanel& panel = game.Open(c.station);
        EXPECT_EQ(panel.IsMaxLevel(), c.max);
        // A price of 0 is the mark of a panel drawn at its maximum, so the drawing and IsMaxLevel
        // have to agree, also for the kitchen at 401.
        EXPECT_EQ(PanelGame::Text(panel.upgradePrice) == "0", c.max);
    }

    PanelGame above;
    const Station record{Location::Kitchen, 401};
    above.Prepare(record, 1e300);
    above.Open(record).Upgrade();
    EXPECT_EQ(above.LevelOf(record), 401);

    // Opened at the top: the bar of the step and its bonus are left as the scene had them.
    PanelGame top;
    const Station full{Location::Kitchen, 400};
    top.Prepare(full, 1e300);
    // The panel is fetched without being opened, so the two marks are in place before its first
    // drawing. Drawing a step would replace both 0.25 and the word.
    UpgradePanel& panel = top.PanelOf(full);
    panel.nextLevelFill->SetFillAmount(0.25f);
    panel.bonusDiamond->SetText("unset");
    top.Open(full);
    EXPECT_FLOAT_EQ(panel.nextLevelFill->FillAmount(), 0.25f);
    EXPECT_EQ(PanelGame::Text(panel.bonusDiamond), "unset");
}

TEST(UpgradePanelTest, CashChangesRedrawAnOpenPanelOnly) {
    PanelGame game;
    game.Prepare(kElevator, 50.0);
    UpgradePanel& panel = game.Open(kElevator);
    EXPECT_FALSE(PanelGame::ButtonEnabled(panel));

    // 67 is exactly the price of one level, so cash equal to the price is enough to enable the
    // button.
    game.SetCashTo(67.0);
    EXPECT_TRUE(PanelGame::ButtonEnabled(panel)) << "no tap needed";
    panel.SelectUpgradeStep(kMax);
    EXPECT_EQ(PanelGame::Text(panel.levelNumber), "levelup x1");
    game.SetCashTo(300.0);
    EXPECT_EQ(PanelGame::Text(panel.levelNumber), "levelup x3");

    panel.Close();
    EXPECT_FALSE(panel.popup->IsShown());
    // A redraw at 0 would read x1 and disable the button. The old x3 and the enabled button
    // therefore show that a closed panel no longer follows the cash.
    game.SetCashTo(0.0);
    EXPECT_EQ(PanelGame::Text(panel.levelNumber), "levelup x3");
    EXPECT_TRUE(PanelGame::ButtonEnabled(panel));
}

TEST(UpgradePanelTest, KitchenPanelFollowsTheTappedFloorAndCloseUnbindsIt) {
    PanelGame game;
    // The arguments are levels. The first floor added gets index 0 and the second index 1, so the
    // titles lv3 and lv7 tell which floor the panel is bound to.
    game.AddFloor(3);
    game.AddFloor(7);
    game.database.cash = 1e6;
    game.StartGame();
    panels::KitchenPopup& panel = *game.kitchenPopup;

    panel.Show(game.Floor(0));
    EXPECT_EQ(PanelGame::Text(panel.title), "kitchenlv3");
    panel.Show(game.Floor(1));
    EXPECT_EQ(panel.kitchenController, &game.Floor(1));
    EXPECT_EQ(PanelGame::Text(panel.title), "kitchenlv7");
    EXPECT_THAT(game.Sounds(), ElementsAre("Popup")) << "switching floors is no opening";

    panel.Upgrade();
    EXPECT_EQ(game.Current().kitchen[0].level, 3);
    EXPECT_EQ(game.Current().kitchen[1].level, 8);

    panel.Close();
    // Close clears the bound floor, so Upgrade and SelectUpgradeStep have to cope with a null
    // kitchenController until the next Show.
    EXPECT_EQ(panel.kitchenController, nullptr);
    EXPECT_FALSE(panel.popup->IsShown());
    const double cash = game.Cash();
    panel.Upgrade();
    // The step is only stored here, as there is no floor to draw. The Show below picks it up as
    // x10.
    panel.SelectUpgradeStep(10);
    EXPECT_EQ(game.Cash(), cash);
    EXPECT_FALSE(panel.popup->IsShown()) << "a step choice does not open an unbound panel";

    panel.Show(game.Floor(0));
    // The list gathers the sounds since the start: the first opening, the paid upgrade and the
    // second opening. The Upgrade called on the unbound panel has added none.
    EXPECT_THAT(game.Sounds(), ElementsAre("Popup", "Upgrade", "Popup"));
    EXPECT_EQ(PanelGame::Text(panel.levelNumber), "levelup x10") << "the step survives closing";
}

TEST(UpgradePanelTest, StepButtonsMoveTheMarkerAndKeepTheValueAsGiven) {
    struct Case {
        int32_t value;
        // Index into the panel's selection of the place where the marker has to stand.
        std::size_t place;
        const char* shown;
    };
    const Case cases[] = {
        {1, 0, "levelup x1"},   {10, 1, "levelup x10"},
        {50, 2, "levelup x50"}, {kMax, 3, "levelup x1"},  // nothing affordable
        {7, 0, "levelup x7"},  // another value marks the first place and is used as it is
    };
    PanelGame game;
    // With no cash the max step falls back to one level, while the fixed steps keep their own
    // count whether or not it can be paid.
    game.Prepare(kElevator, 0.0);
    UpgradePanel& panel = game.Open(kElevator);
    // One panel goes through the cases in order, so the marker has to leave the place of the case
    // before: for the value 7 it returns from index 3 to index 0.
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        panel.SelectUpgradeStep(c.value);
        EXPECT_EQ(panel.upgradeStep, c.value);
        EXPECT_EQ(panel.handle->position, panel.selection[c.place]->position);
        EXPECT_EQ(PanelGame::Text(panel.levelNumber), c.shown);
    }
}

TEST(UpgradePanelTest, UpgradeRaisesTheFloorAndItsNewCookComes) {
    PanelGame game;
    const Station floor{Location::Kitchen, 9};
    game.Prepare(floor, 1e6);
    int idleUpdates = 0;
    // Counts how often the event is raised. One paid upgrade has to raise it exactly once.
    game.game->onIdleCashChange.Add([&idleUpdates](double) { ++idleUpdates; });
    panels::KitchenPopup& panel = *game.kitchenPopup;
    panel.Show(game.Floor(0));
    // One cook before the upgrade is a precondition: only then do the two found afterwards prove
    // that a cook was added.
    ASSERT_EQ(game.Floor(0).transporterController.size(), 1u);
    // Asked for before the upgrade, because the price depends on the level the step starts from.
    const double price = game.process.GetUpgradePrice(9, 1, 0, Location::Kitchen, 0);

    panel.Upgrade();
    EXPECT_EQ(game.LevelOf(floor), 10);
    EXPECT_EQ(game.Floor(0).kitchenProperties.transporter, 2);
    // The transporter figure and the list of controllers are separate, the first a number in the
    // properties and the second the cooks on the floor. An upgrade has to bring both to 2.
    EXPECT_EQ(game.Floor(0).transporterController.size(), 2u);
    EXPECT_DOUBLE_EQ(game.Cash(), 1e6 - price);
    EXPECT_EQ(idleUpdates, 1);
    EXPECT_THAT(game.Sounds(), ElementsAre("Popup", "Upgrade"));
    // Redrawn at the new level.
    EXPECT_EQ(PanelGame::Text(panel.title), "kitchenlv10");
    EXPECT_EQ(PanelGame::Text(panel.currentTransporter), "2");
    EXPECT_EQ(PanelGame::Text(panel.nextLevel), "nextboostatlevel 25");
}

// Checks the station behind the label as well: 90 at level 1 and the gain of 143 shown for ten
// levels make 233, in the elevator's properties and on its panel.
TEST(UpgradePanelTest, UpgradeRaisesTheElevatorsLoad) {
    PanelGame game;
    game.Prepare(kElevator, 1e6);
    panels::ElevatorPopup& panel = *game.elevatorPopup;
    panel.Show();
    panel.SelectUpgradeStep(10);
    panel.Upgrade();
    EXPECT_EQ(game.LevelOf(kElevator), 11);
    EXPECT_EQ(game.elevator->elevatorProperties.load, 233.0);
    EXPECT_EQ(PanelGame::Text(panel.currentLoad), "233");
}

TEST(UpgradePanelTest, RestaurantPanelShowsItsWaitersAndAnUpgradeAddsOne) {
    PanelGame game;
    const Station counter{Location::Restaurant, 9};
    game.Prepare(counter, 1e6);
    panels::RestaurantPopup& panel = *game.restaurantPopup;
    game.Open(counter);
    EXPECT_TRUE(panel.popup->IsShown());
    EXPECT_EQ(PanelGame::Text(panel.title), "restaurantlv9");
    EXPECT_EQ(PanelGame::Text(panel.currentWaiter), "1");
    EXPECT_EQ(PanelGame::Text(panel.nextWaiter), "+1") << "level 10 brings the second waiter";
    EXPECT_EQ(PanelGame::Text(panel.currentSpeed), "1.5");
    ASSERT_EQ(game.restaurant->waiterController.size(), 1u);

    panel.Upgrade();
    EXPECT_EQ(game.LevelOf(counter), 10);
    EXPECT_EQ(game.restaurant->restaurantProperties.waiter, 2);
    EXPECT_EQ(game.restaurant->waiterController.size(), 2u);
    EXPECT_EQ(PanelGame::Text(panel.currentWaiter), "2");
    // Level 11 still has two waiters, so the redrawn panel promises none for the next level.
    EXPECT_EQ(PanelGame::Text(panel.nextWaiter), "+0");
}

// Level 1 with the counter 1.7 units from the elevator's side, as the restaurant's file places
// them: 60 a waiter, taken and handed over at 60 a second, walked both ways at 1.5 a second; one
// cycle of 2 + 3.4 / 1.5 s moves 14.06 a second, which rounds to 14.
TEST(UpgradePanelTest, RestaurantFiguresAndTheirGains) {
    PanelGame game;
    game.Prepare(kRestaurant, 0.0);
    panels::RestaurantPopup& panel = *game.restaurantPopup;
    game.Open(kRestaurant);
    EXPECT_EQ(PanelGame::Text(panel.currentLoadPerWaiter), "60");
    EXPECT_EQ(PanelGame::Text(panel.currentLoading), "60/s");
    EXPECT_EQ(PanelGame::Text(panel.currentTotal), "14/s");

    // Level 11: 156 a waiter and 36.6 a second, rounded to 37.
    panel.SelectUpgradeStep(10);
    EXPECT_EQ(PanelGame::Text(panel.nextLoadPerWaiter), "+96");
    // The rate grows with the load, 156 a second for 156 a waiter. Taking and handing over
    // therefore still last a second each, and the cycle stays at 4.27 seconds.
    EXPECT_EQ(PanelGame::Text(panel.nextLoading), "+96/s");
    EXPECT_EQ(PanelGame::Text(panel.nextSpeed), "+0");
    // Again the difference of the rounded figures, 37 - 14 = 23. The raw gain is 36.56 - 14.06 =
    // 22.5.
    EXPECT_EQ(PanelGame::Text(panel.nextTotal), "+23/s");
}

// Opens the panel's figure writer to the test.
struct Writer : UpgradePanel {
    using UpgradePanel::Form;
    using UpgradePanel::Written;
};

// A count is written whole, and one no integer holds, or no number at all, still reads as an
// amount: never "inf", "nan" or the garbage of a cast out of range.
TEST(UpgradePanelTest, CountsReadWholeWhateverTheirValue) {
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity is held to the largest finite double, so the expected text is that number's, with a
    // minus in front for negative infinity.
    const std::string largest = economy::NumberText::General(std::numeric_limits<double>::max());
    // Fractions are cut towards zero: 2.9 gives 2, and -0.5 gives 0 without a sign. 9.3e18 lies
    // above the largest signed 64-bit integer, about 9.22e18, so a cast to one would be undefined.
    // The text of -1e30 has plain zeros, although the nearest double differs from that number in
    // its lower digits.
    const std::pair<double, std::string> cases[] = {
        {3.0, "3"},
        {2.9, "2"},
        {-0.5, "0"},
        {std::nan(""), "0"},
        {9.3e18, "9300000000000000000"},
        {-1e30, "-1000000000000000000000000000000"},
        {inf, largest},
        {-inf, "-" + largest},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Writer::Written(Writer::Form::Integer, value), text) << value;
    }
}

}  // namespace
