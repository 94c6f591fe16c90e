#pragma once
// The manager screen of screens/ManagerPopup.json and its sale dialog of
// screens/SellManagerPopup.json wired to their components: the seated manager's card on top,
// the scrolling list of managers waiting for a seat, the hire buttons with the next price and
// the video hire, the tutorial pointer of the hire step, and the dialog that sells a manager
// for half or, after a video, all of its price. Both lists are filled from the file's "Card".

#include "app/Screens.h"
#include "engine/Node.h"
#include "engine/Template.h"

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
    static constexpr float kCardPitch = 128.0f;

    struct Parts {
        managers::ManagerPopup* screen = nullptr;
        managers::SellManagerPopup* sale = nullptr;
    };

    // Layer "ManagerPopup" and over it layer "SellManagerPopup", inserted at `index` of
    // `popups` (negative: on top). `game` must outlive both.
    static Parts Build(Screens& screens, engine::Node& popups, int index, state::GameManager& game);
    // The same from the shipped screen files.
    static Parts Build(engine::Node& popups, int index, state::GameManager& game);

    // One manager: portrait, grade, skill, its strength and duration; unassign and activate
    // for a seated manager, assign and sell for a waiting one. Its root carries the ManagerItem.
    static engine::Template Card(Screens& screens);

private:
    static managers::ManagerPopup& BuildScreen(Screens& screens, engine::Node& layer,
                                               state::GameManager& game);
    static managers::SellManagerPopup& BuildSale(Screens& screens, engine::Node& layer,
                                                 state::GameManager& game);
};

}  // namespace app
