#pragma once
// The world of screens/World.json laid out the way the game scene lays it out: the scrolling
// stack, the tower hung from its top, the floors' container with the street in it, and the
// tower layout over them, for view tests that put their station or barrier into the real tower.

#include <gtest/gtest.h>

#include "app/Layout.h"
#include "app/ScreenBindings.h"
#include "app/Screens.h"
#include "app/TowerLayout.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"

struct WorldScreen {
    // The world under `root`; a fault of the file fails the test and leaves the layout unset.
    WorldScreen(app::Screens& screens, engine::Node& root)
        : world(screens.Build("World", root)), layout(world.AddComponent<app::TowerLayout>()) {
        engine::Picture* ground = nullptr;
        engine::Label* sign = nullptr;
        const bool bound = screens.Bind(world, app::ScreenBindings()
                                                   .Field("stack", layout.content)
                                                   .Field("tower", layout.top)
                                                   .Field("kitchens", layout.kitchens)
                                                   .Field("street", ground)
                                                   .Field("sign", sign));
        EXPECT_TRUE(bound) << screens.Error();
        if (!bound) {
            return;
        }
        street = &ground->GetNode();
        layout.aboveFloors = layout.kitchens->position.y;
        layout.belowFloors = street->size.y;
        layout.floorHeight = app::Layout::kFloorHeight;
    }

    engine::Node& Tower() const { return *layout.top; }
    engine::Node& Kitchens() const { return *layout.kitchens; }

    engine::Node& world;
    app::TowerLayout& layout;
    engine::Node* street = nullptr;
};
