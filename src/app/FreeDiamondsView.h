#pragma once
// The free-diamonds panel of screens/FreeDiamonds.json: the diamonds one reward gives, the
// daily claim button and, in its place once claimed, the video button with its caption or the
// cool-down time left. The bar's button that opens it, with the badge that shows while the
// daily claim waits, is BottomBarView's.

#include <optional>
#include <string>

#include "app/Screens.h"
#include "engine/Node.h"

namespace engine {
class Clock;
class TaskScheduler;
class WebClient;
}  // namespace engine
namespace state {
class GameManager;
}
namespace rewards {
class GetFreeCoin;
}

namespace app {

class FreeDiamondsView {
public:
    // Layer "FreeDiamonds" in `popups`. The panel reads the hub's save record and balancing
    // when it starts and asks `timeUrl` for the time (the device clock tells it when unset).
    // `tasks`, `clock` and `web` must outlive it; `game` only lends its balancing to the amount
    // shown.
    static rewards::GetFreeCoin& Build(Screens& screens, engine::Node& popups,
                                       engine::TaskScheduler& tasks, const engine::Clock& clock,
                                       engine::WebClient& web, state::GameManager& game,
                                       std::optional<std::string> timeUrl);
};

}  // namespace app
