// A restaurant's look: which sprite names it draws instead of the world's, the screens and
// their copies drawn in it, and the shipped looks replacing the world's art at its sizes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "app/LookArt.h"
#include "app/ScreenBindings.h"
#include "app/Screens.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Template.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class LookArtTest : public ::testing::Test {
protected:
    LookArtTest() {
        for (const char* name : {"sky_top", "ground", "panel"}) {
            Write(art / "looks" / "harbour" / (std::string(name) + ".svg"), "<svg/>");
        }
        Write(art / "looks" / "harbour" / "notes.txt", "not art");
    }

    bool Warned() const {
        for (const auto& line : log.Recent()) {
            if (line.level == engine::Log::Level::Warning) {
                return true;
            }
        }
        return false;
    }

    TempFolder art{"art"};
    engine::Log log{engine::Log::Echo::Quiet};
    engine::RunContext run{log};
};

TEST_F(LookArtTest, OnlyTheWorldSpritesTheLookDrawsAreReplaced) {
    struct Case {
        const char* look;
        const char* sprite;
        const char* drawn;
        bool warned;
    };
    const Case cases[] = {
        {"harbour", "world/sky_top", "looks/harbour/sky_top", false},
        {"harbour", "world/ground", "looks/harbour/ground", false},
        // What the folder has no drawing for is today's.
        {"harbour", "world/counter", "world/counter", false},
        {"harbour", "world/notes", "world/notes", false},
        // A look dresses the world only, whatever its folder holds.
        {"harbour", "ui/panel", "ui/panel", false},
        {"harbour", "panel", "panel", false},
        {"harbour", "", "", false},
        // No look, a look with no folder, a name that is no folder's.
        {"", "world/sky_top", "world/sky_top", false},
        {"lighthouse", "world/sky_top", "world/sky_top", true},
        {"../looks/harbour", "world/sky_top", "world/sky_top", true},
        {"harbour/", "world/sky_top", "world/sky_top", true},
        {"..", "world/sky_top", "world/sky_top", true},
    };
    for (const Case& c : cases) {
        log.ClearRecent();
        const app::LookArt look(art.Path(), c.look);
        EXPECT_EQ(look.Resolve(c.sprite), c.drawn) << c.look << " " << c.sprite;
        EXPECT_EQ(Warned(), c.warned) << c.look;
    }
}

TEST(LookArtWorldTest, ALooksDrawingNamesTheWorldSpriteItReplaces) {
    const std::pair<const char*, const char*> cases[] = {
        {"looks/harbour/sky_top", "world/sky_top"},
        {"world/sky_top", "world/sky_top"},
        {"icons/cash", "icons/cash"},
        {"looks/harbour", "looks/harbour"},
        {"looks//sky_top", "looks//sky_top"},
        {"looks/harbour/", "looks/harbour/"},
        {"", ""},
    };
    for (const auto& [drawn, world] : cases) {
        EXPECT_EQ(app::LookArt::WorldOf(drawn), world) << drawn;
    }
}

constexpr const char* kTower = R"({
  "parent": "/",
  "root": {"name": "Tower", "kind": "node", "sprite": "world/ground", "size": [540, 160],
    "children": [
      {"name": "Sky", "kind": "image", "sprite": "world/sky_top", "size": [540, 240]},
      {"name": "Counter", "kind": "image", "sprite": "world/counter", "size": [200, 96]}
    ]},
  "templates": [
    {"name": "Floor", "kind": "node", "size": [540, 150], "children": [
      {"name": "Back", "kind": "image", "sprite": "world/sky_top", "size": [540, 150]},
      {"name": "Icon", "kind": "image", "sprite": "icons/cash", "size": [64, 64]}]}
  ]
})";

std::string SpriteAt(engine::Node& root, const char* path) {
    engine::Node* node = path[0] ? root.Find(path) : &root;
    const auto* picture = node ? node->GetComponent<engine::Picture>() : nullptr;
    return picture ? picture->Sprite() : "no picture";
}

TEST_F(LookArtTest, WhatWasBuiltTakesTheLookAtOnceAndWhatIsMadeLaterAsItIsMade) {
    TempFolder folder{"screens"};
    Write(folder / "Tower.json", kTower);
    app::Screens screens{folder.Path()};
    engine::Node scene{"Scene"};
    engine::Node& before = screens.Build("Tower", scene);
    const engine::Template floor =
        screens.Template("Tower", "Floor", [](engine::Node&) { return app::ScreenBindings(); });
    ASSERT_EQ(screens.Error(), "");
    engine::Node& oldFloor = floor.Instantiate(before);
    EXPECT_EQ(SpriteAt(before, "Sky"), "world/sky_top");

    screens.SetLook(app::LookArt(art.Path(), "harbour"), scene);
    EXPECT_EQ(SpriteAt(before, ""), "looks/harbour/ground");
    EXPECT_EQ(SpriteAt(before, "Sky"), "looks/harbour/sky_top");
    EXPECT_EQ(SpriteAt(before, "Counter"), "world/counter");
    EXPECT_EQ(SpriteAt(oldFloor, "Back"), "looks/harbour/sky_top");
    // Copies of a template made before the look was set, and screens built after it.
    engine::Node& newFloor = floor.Instantiate(before);
    EXPECT_EQ(SpriteAt(newFloor, "Back"), "looks/harbour/sky_top");
    EXPECT_EQ(SpriteAt(newFloor, "Icon"), "icons/cash");
    engine::Node& after = screens.Build("Tower", scene);
    EXPECT_EQ(SpriteAt(after, "Sky"), "looks/harbour/sky_top");
    // A picture keeps the size it is drawn at.
    EXPECT_EQ(after.Find("Sky")->GetComponent<engine::Picture>()->NaturalSize().y, 240.0f);
}

// The width and height a drawing says it has.
std::pair<int, int> SizeOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    std::smatch found;
    static const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"\s+height="(\d+)")re");
    if (!std::regex_search(svg, found, size)) {
        return {0, 0};
    }
    return {std::stoi(found[1]), std::stoi(found[2])};
}

// The game lays other art on a world sprite's lines, so a look's drawing must be the size of
// the one it replaces; and every look replaces what makes a restaurant another place, the
// storey on offer and the barrier's three faces among it.
TEST(ShippedLooksTest, EveryLookRedrawsThePlaceAtTheWorldSpritesSizes) {
    const fs::path art = fs::path(KT_DEFAULT_CONTENT_DIR) / "art";
    const std::vector<std::string> place = {
        "sky_top", "restaurant_sign", "restaurant_top", "ground",           "kitchen_floor",
        "counter", "floor_for_sale",  "barrier_locked", "barrier_building", "barrier_cleared"};
    int looks = 0;
    for (const auto& folder : fs::directory_iterator(art / "looks")) {
        ++looks;
        const std::string look = folder.path().filename().string();
        for (const std::string& name : place) {
            EXPECT_TRUE(fs::exists(folder.path() / (name + ".svg"))) << look << " lacks " << name;
        }
        for (const auto& drawing : fs::directory_iterator(folder.path())) {
            const fs::path world = art / "world" / drawing.path().filename();
            ASSERT_TRUE(fs::exists(world))
                << look << "/" << drawing.path().filename().string() << " replaces no world sprite";
            EXPECT_EQ(SizeOf(drawing.path()), SizeOf(world))
                << look << "/" << drawing.path().filename().string();
            EXPECT_NE(SizeOf(world).first, 0) << world.string();
        }
    }
    EXPECT_GE(looks, 2);
}

// A look the balancing file names without a folder would leave that restaurant in the first
// one's art, with nothing but a log line to tell.
TEST(ShippedLooksTest, EveryRestaurantsLookHasItsFolder) {
    auto loaded =
        economy::ConfigurationLoader::LoadFile(fs::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    ASSERT_TRUE(loaded.value) << loaded.error;
    ASSERT_GE(loaded.value->restaurants.size(), 3u);
    for (const economy::RestaurantSection& restaurant : loaded.value->restaurants) {
        if (!restaurant.look.empty()) {
            EXPECT_TRUE(fs::is_directory(fs::path(KT_DEFAULT_CONTENT_DIR) / "art" / "looks" /
                                         restaurant.look))
                << restaurant.name << ": look " << restaurant.look;
        }
    }
}

}  // namespace
