/*
 * Turns a display's usable area, the frame's borders and the canvas size into window rectangles by
 * arithmetic alone. Fitting, restoring and the minimum share one first step, cutting the borders
 * off to get the room for the client area. Fit and Restore give desktop positions, Minimum only a
 * size with its origin at zero. Nothing is kept between calls.
 */
#include "engine/desktop/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

namespace {

// The client area the room leaves once the frame is counted out.
ScreenRect Room(const ScreenRect& usable, const FrameBorders& borders) {
    // At least 1 x 1 even when the borders eat the whole area, since the clamps in ScaledInto need
    // an upper bound no lower than 1.
    return {usable.x + borders.left, usable.y + borders.top,
            std::max(1, usable.width - borders.left - borders.right),
            std::max(1, usable.height - borders.top - borders.bottom)};
}

// The largest size of the canvas's aspect within `room`, at most `scale` times the canvas.
ScreenRect ScaledInto(const ScreenRect& room, Vec2 canvas, float scale) {
    // The tightest ratio wins: a 540 x 960 canvas in a 1000 x 700 room gets 700 / 960, so 393 x
    // 700, centred 303 from the room's left.
    const double fit =
        std::min({double{scale}, room.width / double{canvas.x}, room.height / double{canvas.y}});
    // Rounded down (past the last bit of float noise), so the window never leaves its room.
    constexpr double kNoise = 1e-6;
    const int width =
        std::clamp(static_cast<int>(std::floor(canvas.x * fit + kNoise)), 1, room.width);
    const int height =
        std::clamp(static_cast<int>(std::floor(canvas.y * fit + kNoise)), 1, room.height);
    return {room.x + (room.width - width) / 2, room.y + (room.height - height) / 2, width, height};
}

bool Within(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

ScreenRect WindowPlacement::Fit(const ScreenRect& usable, const FrameBorders& borders, Vec2 canvas,
                                Vec2 minimum) {
    const ScreenRect room = Room(usable, borders);
    ScreenRect fitted = ScaledInto(room, canvas, 1.0f);
    const ScreenRect smallest = Minimum(usable, borders, canvas, minimum);
    // Happens when the minimum has another aspect than the canvas: with a minimum of 400 x 480, a
    // 1000 x 500 room first gives 281 x 500. The minimum then replaces both sides, and the origin
    // is worked out again to stay centred.
    if (fitted.width < smallest.width || fitted.height < smallest.height) {
        fitted.width = smallest.width;
        fitted.height = smallest.height;
        fitted.x = room.x + (room.width - fitted.width) / 2;
        fitted.y = room.y + (room.height - fitted.height) / 2;
    }
    return fitted;
}

std::optional<ScreenRect> WindowPlacement::Restore(const ScreenRect& remembered,
                                                   const std::vector<ScreenRect>& displays,
                                                   const FrameBorders& borders, Vec2 minimum) {
    if (remembered.width < 1 || remembered.height < 1) {
        return std::nullopt;
    }
    for (const ScreenRect& usable : displays) {
        const ScreenRect room = Room(usable, borders);
        // Capped by the room on each axis, so a window filling a tiny screen still passes.
        const bool bigEnough =
            remembered.width >= std::min(static_cast<int>(minimum.x), room.width) &&
            remembered.height >= std::min(static_cast<int>(minimum.y), room.height);
        if (bigEnough && Within(remembered, room)) {
            return remembered;
        }
    }
    return std::nullopt;
}

int WindowPlacement::DisplayOf(const ScreenRect& rect, const std::vector<ScreenRect>& displays) {
    const int cx = rect.x + rect.width / 2;
    const int cy = rect.y + rect.height / 2;
    for (size_t i = 0; i < displays.size(); ++i) {
        const ScreenRect& d = displays[i];
        // Far edges are exclusive, so a centre on the border between two displays belongs to one.
        if (cx >= d.x && cy >= d.y && cx < d.x + d.width && cy < d.y + d.height) {
            return static_cast<int>(i);
        }
    }
    // Also the answer for an empty list, so a caller must check that before indexing.
    return 0;
}

ScreenRect WindowPlacement::Minimum(const ScreenRect& usable, const FrameBorders& borders,
                                    Vec2 canvas, Vec2 minimum) {
    const ScreenRect room = Room(usable, borders);
    // Both sides must fit: a 400 x 400 room is too low for 270 x 480, and gives 225 x 400.
    if (minimum.x <= room.width && minimum.y <= room.height) {
        return {0, 0, static_cast<int>(minimum.x), static_cast<int>(minimum.y)};
    }
    // A screen smaller than the minimum: the screen wins, so nothing is out of reach.
    const ScreenRect fitted = ScaledInto(room, canvas, minimum.y / canvas.y);
    return {0, 0, fitted.width, fitted.height};
}

}  // namespace engine::desktop
