#pragma once
// Where the window opens and how big: the rectangle, in screen points, that fits the portrait
// canvas into the part of a display the desktop leaves free (panels and title bar counted
// out), and the check that a remembered rectangle still suits the displays there are now.
// Plain arithmetic, so every screen size can be tried without one.

#include <optional>
#include <vector>

#include "engine/Vec2.h"

namespace engine::desktop {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

// Room the window manager's frame takes around the client area.
struct FrameBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

class WindowPlacement {
public:
    // The canvas's own size, or the largest size that keeps its aspect and fits `usable` with
    // the frame around it, centred there. Never larger than that room, and never below
    // `minimum` unless the room itself is smaller.
    static ScreenRect Fit(const ScreenRect& usable, const FrameBorders& borders, Vec2 canvas,
                          Vec2 minimum);

    // `remembered` when it lies within one of `displays` (its usable areas) with its frame,
    // else nothing (a display that went away, a smaller screen now).
    static std::optional<ScreenRect> Restore(const ScreenRect& remembered,
                                             const std::vector<ScreenRect>& displays,
                                             const FrameBorders& borders, Vec2 minimum);

    // The index in `displays` of the one that holds the centre of `rect`; 0 when none does.
    static int DisplayOf(const ScreenRect& rect, const std::vector<ScreenRect>& displays);

    // The smallest window the player may make: `minimum`, or less when the room is smaller.
    static ScreenRect Minimum(const ScreenRect& usable, const FrameBorders& borders, Vec2 canvas,
                              Vec2 minimum);
};

}  // namespace engine::desktop
