#pragma once
// Builds the manager screen and its sale dialog and wires them to their components: the
// seated manager's card on top, the scrolling list of managers waiting for a seat, the hire
// buttons with the next price and the video hire, the tutorial pointer of the hire step, and
// the dialog that sells a manager for half or, after a video, all of its price. Also the card
// template both lists are filled from.

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Vec2.h"

namespace localization {
class ManagerString;
}
namespace managers {
class ManagerPopup;
class SellManagerPopup;
}  // namespace managers
namespace state {
class GameManager;
}

namespace app {

class ManagerScreenView {
public:
    static constexpr engine::Vec2 kWindow{480.0f, 800.0f};
    static constexpr engine::Vec2 kCard{440.0f, 120.0f};
    static constexpr float kCardPitch = 128.0f;
    static constexpr engine::Vec2 kSaleWindow{440.0f, 460.0f};

    struct Parts {
        managers::ManagerPopup* screen = nullptr;
        managers::SellManagerPopup* sale = nullptr;
    };

    // Layer "ManagerPopup" and over it layer "SellManagerPopup", inserted at `index` of
    // `popups` (negative: on top). `game` must outlive both.
    static Parts Build(engine::Node& popups, int index, state::GameManager& game);

    // One manager: portrait, grade, skill, its strength and duration; unassign and activate
    // for a seated manager, assign and sell for a waiting one. Its root carries the ManagerItem.
    static engine::Template Card();

private:
    static managers::ManagerPopup& BuildScreen(engine::Node& layer, state::GameManager& game);
    static void BuildLists(engine::Node& window, managers::ManagerPopup& screen);
    static void BuildHireButtons(engine::Node& window, managers::ManagerPopup& screen,
                                 localization::ManagerString& captions);
    static managers::SellManagerPopup& BuildSale(engine::Node& layer, state::GameManager& game);
};

}  // namespace app
