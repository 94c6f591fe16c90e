#include <gtest/gtest.h>

#include "app/TowerLayout.h"
#include "engine/Node.h"

namespace {

TEST(TowerLayoutTest, FloorsStackUnderTheRestaurantInFloorOrderAndTheContentGrows) {
    engine::Node world("World");
    world.size = {540, 800};
    engine::Node& content = world.AddChild("Stack");
    content.size = world.size;
    engine::Node& top = content.AddChild("Top");
    engine::Node& kitchens = top.AddChild("Kitchens");
    engine::Node& street = kitchens.AddChild("Street");
    street.size = {540, 160};

    auto& layout = world.AddComponent<app::TowerLayout>();
    layout.content = &content;
    layout.top = &top;
    layout.kitchens = &kitchens;
    layout.aboveFloors = 500;
    layout.belowFloors = 160;
    layout.floorHeight = 150;
    layout.Arrange();
    EXPECT_EQ(content.size.y, 800) << "never smaller than the viewport";
    EXPECT_EQ(street.position.y, 80);

    // Floor views go in at child position 1, as the game manager adds them.
    engine::Node& floor0 = kitchens.AddChild("Floor0", 1);
    engine::Node& floor1 = kitchens.AddChild("Floor1", 1);
    engine::Node& floor2 = kitchens.AddChild("Floor2", 1);
    layout.Update(0.0);

    EXPECT_EQ(floor0.position.y, 75) << "floor 0 right under the restaurant";
    EXPECT_EQ(floor1.position.y, 225);
    EXPECT_EQ(floor2.position.y, 375);
    EXPECT_EQ(street.position.y, 3 * 150 + 80) << "the street under the lowest floor";
    EXPECT_EQ(content.size.y, 500 + 3 * 150 + 160);
    EXPECT_EQ(top.position.y, -content.size.y / 2) << "the tower hangs from the content's top";
}

// The barrier hangs from the street, so floors still go in at position 1, and sits in a slot
// of its own under the lowest floor until it has nothing more to show.
TEST(TowerLayoutTest, TheBarrierTakesASlotBetweenTheLowestFloorAndTheStreetWhileItShows) {
    engine::Node world("World");
    world.size = {540, 800};
    engine::Node& content = world.AddChild("Stack");
    content.size = world.size;
    engine::Node& top = content.AddChild("Top");
    engine::Node& kitchens = top.AddChild("Kitchens");
    engine::Node& street = kitchens.AddChild("Street");
    street.size = {540, 160};
    engine::Node& barrier = street.AddChild("Barrier");
    engine::Node& purchase = barrier.AddChild("Purchase");
    engine::Node& blocked = barrier.AddChild("Blocked");
    blocked.Hide();

    auto& layout = world.AddComponent<app::TowerLayout>();
    layout.content = &content;
    layout.top = &top;
    layout.kitchens = &kitchens;
    layout.aboveFloors = 500;
    layout.belowFloors = 160;
    layout.floorHeight = 150;
    layout.barrier = &barrier;
    layout.barrierHeight = 150;
    kitchens.AddChild("Floor0", 1);
    kitchens.AddChild("Floor1", 1);
    layout.Arrange();

    EXPECT_EQ(street.position.y, 2 * 150 + 150 + 80) << "the slot lies above the street";
    // In the kitchens container's space: right under floor 1 (which ends at 300).
    EXPECT_EQ(street.position.y + barrier.position.y, 2 * 150 + 75);
    EXPECT_EQ(content.size.y, 500 + 2 * 150 + 150 + 160);

    // A panel swapped for the other keeps the slot; no panel at all gives it back.
    purchase.Hide();
    blocked.Show();
    layout.Update(0.0);
    EXPECT_EQ(street.position.y, 2 * 150 + 150 + 80);
    blocked.Hide();
    layout.Update(0.0);
    EXPECT_EQ(street.position.y, 2 * 150 + 80);
    EXPECT_EQ(content.size.y, 500 + 2 * 150 + 160);
}

}  // namespace
