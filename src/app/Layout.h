#pragma once
// Where things sit on the portrait canvas: one place for the screen's measures, so the
// screens line up and a layout change is made once.

#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace app {

struct Layout {
    static constexpr engine::Vec2 kCanvas{540.0f, 960.0f};
    static constexpr engine::Vec3 kCanvasCentre{270.0f, 480.0f, 0.0f};

    // The top bar: cash on the left, diamonds on the right, idle income under the cash.
    static constexpr float kHudHeight = 116.0f;
    // A round button of the bottom bar.
    static constexpr engine::Vec2 kRoundButton{72.0f, 72.0f};

    // The world: the restaurant on top, the floors below it.
    static constexpr float kRestaurantHeight = 260.0f;
    static constexpr float kFloorHeight = 150.0f;
    // Inside a station: one floor is 2 world units, so a world unit is 75 px.
    static constexpr float kPixelsPerUnit = 75.0f;

    // Popups: a framed window in the middle of the canvas.
    static constexpr engine::Vec2 kPopupWindow{460.0f, 420.0f};
    // The settings: the two switches with their volumes, the language and number rows, about
    // and share, and the save rows.
    static constexpr engine::Vec2 kSettingsWindow{460.0f, 740.0f};
    static constexpr engine::Vec2 kDialogWindow{440.0f, 300.0f};
    static constexpr engine::Vec2 kWideButton{180.0f, 64.0f};
    // The cards of the manager lists (440 x 120): the portrait well on the left, a text column
    // from kCardTextLeft, the small buttons stacked at kCardButtonsX on the right.
    static constexpr engine::Vec3 kCardPortrait{-156.0f, -2.0f, 0.0f};
    static constexpr engine::Vec2 kCardPortraitSize{88.0f, 88.0f};
    static constexpr float kCardTextLeft = -86.0f;
    static constexpr float kCardTextWidth = 176.0f;
    static constexpr float kCardButtonsX = 152.0f;
    static constexpr engine::Vec2 kCardButton{104.0f, 40.0f};
    static constexpr engine::Vec2 kSwitch{96.0f, 48.0f};
    static constexpr engine::Vec2 kToast{460.0f, 72.0f};
    // The toast over the tower, and under the popup windows while one is open.
    static constexpr float kToastY = 790.0f;
    static constexpr float kToastUnderPopupsY = 896.0f;
};

}  // namespace app
