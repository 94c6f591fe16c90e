#pragma once
// Builds the manager overview and wires it to its component: the kitchens' total output at
// the top, a scrolling list of one row per station (the elevator, the restaurant, then every
// floor) and the activate-all button; the round button of the bottom bar that opens it; and
// the row template.

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Vec2.h"

namespace managers {
class OverviewPopup;
}
namespace state {
class GameManager;
}

namespace app {

class OverviewView {
public:
    static constexpr engine::Vec2 kWindow{480.0f, 800.0f};
    static constexpr engine::Vec2 kRow{440.0f, 120.0f};
    static constexpr float kRowPitch = 128.0f;
    // The overview button's place in the bottom bar, left of the far right end.
    static constexpr float kButtonX = 124.0f;

    // Layer "OverviewPopup" inserted at `index` of `popups` (negative: on top). Its elevator
    // and restaurant are wired by the caller once they exist. `game` must outlive it.
    static managers::OverviewPopup& Build(engine::Node& popups, int index,
                                          state::GameManager& game);

    // Round button "Overview" in the bottom bar; a tap opens the overview.
    static engine::Button& BuildButton(engine::Node& bottomBar, managers::OverviewPopup& overview);

    // One station: its name and level; with a manager, the manager's description, the
    // station's output and the activate button. Its root carries the OverviewItem.
    static engine::Template Row();
};

}  // namespace app
