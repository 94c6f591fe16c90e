#pragma once
// The manager overview of screens/OverviewPopup.json wired to its component: the kitchens'
// total output at the top, a scrolling list of one row per station (the elevator, the
// restaurant, then every floor, each made from the file's "Row") and the activate-all button;
// and the round button of the bottom bar that opens it.

#include "app/Screens.h"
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
    static constexpr float kRowPitch = 128.0f;
    // Layer "OverviewPopup" inserted at `index` of `popups` (negative: on top). Its elevator
    // and restaurant are wired by the caller once they exist. `game` must outlive it.
    static managers::OverviewPopup& Build(Screens& screens, engine::Node& popups, int index,
                                          state::GameManager& game);
    // The same from the shipped screen files.
    static managers::OverviewPopup& Build(engine::Node& popups, int index,
                                          state::GameManager& game);

    // One station: its name and level; with a manager, the manager's description, the
    // station's output and the activate button. Its root carries the OverviewItem.
    static engine::Template Row(Screens& screens);
};

}  // namespace app
