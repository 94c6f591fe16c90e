// Where the window opens on screens of every size: fitted below the panels with its title bar
// on screen, the portrait shape kept, and a remembered place used only while a display still
// holds it.

#include "engine/desktop/WindowPlacement.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "engine/RunContext.h"
#include "engine/desktop/WindowSettings.h"

namespace {

using engine::desktop::FrameBorders;
using engine::desktop::ScreenRect;
using engine::desktop::WindowPlacement;
using engine::desktop::WindowSettings;

constexpr engine::Vec2 kCanvas{540.0f, 960.0f};
constexpr engine::Vec2 kMinimum{270.0f, 480.0f};
constexpr FrameBorders kTitleBar{30, 1, 1, 1};

TEST(WindowPlacementTest, FitsTheUsableAreaWithItsFrameAndKeepsThePortraitShape) {
    struct Case {
        const char* screen;
        ScreenRect usable;
        FrameBorders borders;
        ScreenRect expected;
    };
    for (const Case& c : {
             // A laptop: the canvas scaled down so the title bar and the bottom bar both show.
             Case{"1366x768 under a top panel", {0, 28, 1366, 740}, kTitleBar, {484, 58, 398, 709}},
             // Room enough: the canvas's own size, centred, never scaled up.
             Case{"1920x1080", {0, 0, 1920, 1080}, kTitleBar, {690, 74, 540, 960}},
             // A second display to the right of the first.
             Case{"second display", {1920, 0, 1280, 1024}, {}, {2290, 32, 540, 960}},
             // Smaller than the readable minimum: the screen wins.
             Case{"800x400", {0, 0, 800, 400}, {}, {287, 0, 225, 400}},
         }) {
        SCOPED_TRACE(c.screen);
        const ScreenRect fitted = WindowPlacement::Fit(c.usable, c.borders, kCanvas, kMinimum);
        EXPECT_EQ(fitted, c.expected);
        // The frame lies inside the usable area.
        EXPECT_GE(fitted.y - c.borders.top, c.usable.y);
        EXPECT_LE(fitted.y + fitted.height + c.borders.bottom, c.usable.y + c.usable.height);
        EXPECT_GE(fitted.x - c.borders.left, c.usable.x);
        EXPECT_LE(fitted.x + fitted.width + c.borders.right, c.usable.x + c.usable.width);
        // Nine by sixteen, to within the rounding of a point.
        EXPECT_NEAR(fitted.width * 16.0 / 9.0, fitted.height, 2.0);
    }
}

TEST(WindowPlacementTest, TheMinimumIsReadableUnlessTheScreenIsSmaller) {
    EXPECT_EQ(WindowPlacement::Minimum({0, 0, 1366, 768}, kTitleBar, kCanvas, kMinimum),
              (ScreenRect{0, 0, 270, 480}));
    EXPECT_EQ(WindowPlacement::Minimum({0, 0, 800, 400}, {}, kCanvas, kMinimum),
              (ScreenRect{0, 0, 225, 400}));
}

TEST(WindowPlacementTest, ARememberedPlaceIsKeptOnlyWhileADisplayHoldsIt) {
    const std::vector<ScreenRect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        ScreenRect remembered;
        bool kept;
    };
    for (const Case& c : {
             Case{"on the first display", {100, 60, 600, 1000}, true},
             Case{"on the second display", {2000, 40, 500, 900}, true},
             Case{"title bar above the screen", {100, 10, 540, 960}, false},
             Case{"taller than the screen", {100, 40, 600, 1200}, false},
             Case{"on a display that went away", {3400, 40, 540, 960}, false},
             Case{"below the readable minimum", {100, 80, 100, 170}, false},
             Case{"no size", {100, 80, 0, 0}, false},
         }) {
        SCOPED_TRACE(c.what);
        const auto restored = WindowPlacement::Restore(c.remembered, two, kTitleBar, kMinimum);
        EXPECT_EQ(restored.has_value(), c.kept);
        if (restored) {
            EXPECT_EQ(*restored, c.remembered);
        }
    }
    EXPECT_EQ(WindowPlacement::DisplayOf({2000, 40, 500, 900}, two), 1);
    EXPECT_EQ(WindowPlacement::DisplayOf({5000, 40, 500, 900}, two), 0);
}

TEST(WindowSettingsTest, ReadsBackWhatItWroteAndIgnoresAFileThatIsNotItsRecord) {
    engine::RunContext run;
    TempFolder folder("kt-window-settings");
    const auto file = folder.Path() / "window.json";
    EXPECT_FALSE(WindowSettings::Read(file)) << "no file yet";

    const WindowSettings written{{-40, 60, 400, 711}, true};
    ASSERT_TRUE(written.Write(file));
    EXPECT_EQ(WindowSettings::Read(file), written);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "window.json.new"));

    for (const char* text : {"", "not json", "[]", R"({"x":1,"y":2,"width":300})",
                             R"({"x":1,"y":2,"width":300,"height":0,"fullscreen":false})",
                             R"({"x":1,"y":2,"width":3e9,"height":500,"fullscreen":false})",
                             R"({"x":1,"y":2,"width":300,"height":500,"fullscreen":"yes"})"}) {
        SCOPED_TRACE(text);
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(WindowSettings::Read(file));
    }
}

TEST(WindowSettingsTest, AFailedWriteLeavesTheOldFile) {
    engine::RunContext run;
    TempFolder folder("kt-window-settings");
    const auto file = folder.Path() / "window.json";
    const WindowSettings old{{10, 20, 300, 533}, false};
    ASSERT_TRUE(old.Write(file));
    // The new file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(folder.Path() / "window.json.new");
    EXPECT_FALSE((WindowSettings{{0, 0, 540, 960}, true}.Write(file)));
    EXPECT_EQ(WindowSettings::Read(file), old);
}

}  // namespace
