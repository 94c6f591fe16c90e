#pragma once
// Where things sit on the portrait canvas: one place for the screen's measures, so the
// screens line up and a layout change is made once.

#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace app {

struct Layout {
    static constexpr engine::Vec2 kCanvas{540.0f, 960.0f};
    static constexpr engine::Vec3 kCanvasCentre{270.0f, 480.0f, 0.0f};

    // A round button of the bottom bar.
    static constexpr engine::Vec2 kRoundButton{72.0f, 72.0f};

    // The world: the restaurant on top, the floors below it.
    static constexpr float kFloorHeight = 150.0f;
    // Inside a station: one floor is 2 world units, so a world unit is 75 px.
    static constexpr float kPixelsPerUnit = 75.0f;

    // Popups: the wide buttons of a window, the small ones of a list card, the switches.
    static constexpr engine::Vec2 kWideButton{180.0f, 64.0f};
    static constexpr engine::Vec2 kCardButton{104.0f, 40.0f};
    static constexpr engine::Vec2 kSwitch{96.0f, 48.0f};
    // The toast under the popup windows while one is open.
    static constexpr float kToastUnderPopupsY = 896.0f;
};

}  // namespace app
