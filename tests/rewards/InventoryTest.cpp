/*
 * Checks how the inventory groups bought items into slots, spends them on boosts and keeps the
 * saved item list in step with both. A playthrough row is a list of steps run against a freshly
 * started game; the slot texts, the entries in database.item and the running boosts are then
 * compared with the row. The single tests put entries into the save first and call Open
 * afterwards, because Open is what hands that list to the inventory. Slots are read back from the
 * scene nodes, so what is compared is what the player would see.
 */
#include "rewards/Inventory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoostFixture.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "rewards/InventoryItem.h"

namespace {

using rewards::Inventory;
using rewards::InventoryItem;
using rewards_test::BoostFixture;
using state::Boost;
using state::Item;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// A started game whose inventory slots read "<time> <icon> <count>".
class InventoryTest : public BoostFixture {
protected:
    // Runs before the test body, so a test that saves a boost later has to call
    // boosts->Initialize() itself.
    InventoryTest() { StartGame(); }

    // The inventory works on the saved list itself: the playthroughs add through the inventory and
    // read the result from database.item.
    void Open() { inventory->Start(database.item); }

    // Reads the slots in child order. A slot needs its Value, Icon and Count nodes, as the lookups
    // are not checked for null. An icon without a sprite leaves two spaces in a row, as in "1m
    // Left: 1".
    std::vector<std::string> Slots() const {
        std::vector<std::string> shown;
        const engine::Node& items = *inventory->itemContent;
        for (int i = 0; i < items.ChildCount(); ++i) {
            engine::Node& slot = *items.Child(i);
            shown.push_back(slot.Find("Value")->GetComponent<engine::Label>()->Text() + " " +
                            slot.Find("Icon")->GetComponent<engine::Picture>()->Sprite() + " " +
                            slot.Find("Count")->GetComponent<engine::Label>()->Text());
        }
        return shown;
    }

    // The index is the slot's position at that moment, and it must exist. Using slot 0 twice
    // reaches two different items when the first tap uses up its item and the next slot moves up.
    void Use(int slot) {
        inventory->itemContent->Child(slot)->GetComponent<InventoryItem>()->Use();
    }
};

// What the player does, in order: buy an item from the shop, or tap a slot.
struct Step {
    // Decides which other field counts: Buy reads only item, Use reads only slot.
    enum Kind { Buy, Use } kind;
    Item item{};
    int slot = 0;
};
// One item, its duration in seconds (300 shows as "5m") and its income multiplier.
Step Buy(int32_t duration, int32_t effective) {
    return {Step::Buy, Item{duration, effective, 1}, 0};
}
Step UseSlot(int slot) {
    return {Step::Use, Item{}, slot};
}

struct Playthrough {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> slots;
    std::vector<Item> saved;
    std::vector<Boost> running;  // remaining as set, before any countdown second
};

class InventoryPlaythroughTest : public InventoryTest,
                                 public testing::WithParamInterface<Playthrough> {};

TEST_P(InventoryPlaythroughTest, LeavesTheseSlotsEntriesAndBoosts) {
    Open();
    for (const Step& step : GetParam().steps) {
        if (step.kind == Step::Buy) {
            inventory->Add(step.item);
        } else {
            Use(step.slot);
        }
    }
    // Must come before Slots(), which would otherwise still be able to meet nodes waiting to be
    // destroyed.
    scene.FlushDestroyed();

    EXPECT_THAT(Slots(), ElementsAreArray(GetParam().slots));
    std::vector<Item> saved(database.item.begin(), database.item.end());
    EXPECT_THAT(saved, ElementsAreArray(GetParam().saved));
    std::vector<Boost> running(Saved().boosts.begin(), Saved().boosts.end());
    std::vector<Boost> expected = GetParam().running;
    // The countdown's first second comes off at once when the first boost starts.
    if (!expected.empty()) {
        // Only the front boost loses the second. Boost{300, 2, 3900} is therefore met as 3899: 300
        // drops to 299 at the start, then 3600 is added.
        expected.front().remaining -= 1;
    }
    EXPECT_THAT(running, ElementsAreArray(expected));
}

// Time and multiplier together make a kind, while the icon follows the multiplier alone: the 300 s
// and 3600 s items at x2 share a picture but not a slot.
INSTANTIATE_TEST_SUITE_P(
    Table, InventoryPlaythroughTest,
    testing::Values(Playthrough{"TwoOfTheSameKindShareASlot",
                                {Buy(300, 2), Buy(300, 2)},
                                {"5m icons/boost_x2 Left: 2"},
                                {Item{300, 2, 2}},
                                {}},
                    Playthrough{"SameMultiplierOtherTimeIsAnotherKind",
                                {Buy(300, 2), Buy(3600, 2), Buy(300, 3)},
                                {"5m icons/boost_x2 Left: 1", "1h icons/boost_x2 Left: 1",
                                 "5m icons/boost_x3 Left: 1"},
                                {Item{300, 2, 1}, Item{3600, 2, 1}, Item{300, 3, 1}},
                                {}},
                    Playthrough{"UsingOneOfTwoLeavesOneAndStartsTheBoost",
                                {Buy(300, 2), Buy(300, 2), UseSlot(0)},
                                {"5m icons/boost_x2 Left: 1"},
                                {Item{300, 2, 1}},
                                {Boost{300, 2, 300}}},
                    Playthrough{"UsingTheLastTakesTheSlotAndTheEntry",
                                {Buy(300, 2), Buy(600, 3), UseSlot(0)},
                                {"10m icons/boost_x3 Left: 1"},
                                {Item{600, 3, 1}},
                                {Boost{300, 2, 300}}},
                    // One running x2 boost gets both times; its first length stays.
                    Playthrough{"BothTimesOfOneMultiplierExtendOneBoost",
                                {Buy(300, 2), Buy(3600, 2), UseSlot(0), UseSlot(0)},
                                {},
                                {},
                                {Boost{300, 2, 3900}}},
                    Playthrough{"AMultiplierWithoutAPictureShowsNone",
                                {Buy(60, 9)},
                                {"1m  Left: 1"},
                                {Item{60, 9, 1}},
                                {}},
                    Playthrough{"ItemsWithoutTimeMultiplierOrCountAreRefused",
                                {Buy(0, 2), Buy(60, 0), {Step::Buy, Item{60, 2, 0}, 0}},
                                {},
                                {},
                                {}}),
    [](const testing::TestParamInfo<Playthrough>& info) { return std::string(info.param.name); });

TEST_F(InventoryTest, AUsedItemExtendsTheRunningBoostOfItsMultiplier) {
    Saved().boosts.push_back(Boost{100, 2, 100});
    database.item.push_back(Item{300, 2, 1});
    // Picks up the boost saved after the fixture had started the game; its first second goes at
    // once, which gives the 99 below.
    boosts->Initialize();
    Open();

    Use(0);
    EXPECT_EQ(Saved().boosts.size(), 1u);
    EXPECT_EQ(Saved().boosts[0].remaining, 99 + 300);
    // Still 2, as the item's time joined the running x2 boost instead of starting a second one.
    EXPECT_EQ(boosts->TotalEffective(), 2);
}

TEST_F(InventoryTest, AfterARestartTheSlotsComeBackInTheSavedOrderWithTheirCounts) {
    // The longer, stronger item is saved first, so sorting by time or multiplier would change the
    // expected order.
    database.item.push_back(Item{3600, 3, 4});
    database.item.push_back(Item{300, 2, 1});
    Open();
    EXPECT_THAT(Slots(), ElementsAre("1h icons/boost_x3 Left: 4", "5m icons/boost_x2 Left: 1"));

    // A second start does not add the slots again.
    Open();
    EXPECT_EQ(Slots().size(), 2u);
}

TEST_F(InventoryTest, ASlotIsNotUsedUpWhileThereIsNoBoostManager) {
    database.item.push_back(Item{300, 2, 1});
    Open();
    // From the flush on, boosts must not be used in this test.
    scene.Destroy(boosts->GetNode());
    scene.FlushDestroyed();

    Use(0);
    EXPECT_EQ(database.item.size(), 1u);
    EXPECT_THAT(Slots(), ElementsAre("5m icons/boost_x2 Left: 1"));
}

TEST_F(InventoryTest, ShowingTheScreenPlaysItsSound) {
    // Works without Open(), as showing the screen does not depend on the slots.
    inventory->Show(true);
    EXPECT_TRUE(inventory->popup->IsShown());
    EXPECT_THAT(Sounds(), ElementsAre("Popup"));
    inventory->Show(false);
    EXPECT_FALSE(inventory->popup->IsShown());
}

}  // namespace
