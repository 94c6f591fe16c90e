#pragma once
// Builds the free-diamonds panel and the bottom-bar button that opens it: a framed window with
// the diamonds one reward gives, the daily claim button and, in its place once claimed, the
// video button with its caption or the cool-down time left. A badge on the bar button shows
// while the daily claim waits.

#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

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
    static constexpr engine::Vec2 kWindow{460.0f, 440.0f};
    // On the bottom bar, next to the settings button.
    static constexpr engine::Vec3 kBarButton{-124.0f, 0.0f, 0.0f};

    // Layer "FreeDiamonds" in `popups` and button "FreeDiamonds" in `bottomBar`. The panel
    // reads the hub's save record and balancing when it starts and asks `timeUrl` for the
    // time (the device clock tells it when unset). `tasks`, `clock` and `web` must outlive it;
    // `game` only lends its balancing to the amount shown.
    static rewards::GetFreeCoin& Build(engine::Node& popups, engine::Node& bottomBar,
                                       engine::TaskScheduler& tasks, const engine::Clock& clock,
                                       engine::WebClient& web, state::GameManager& game,
                                       std::optional<std::string> timeUrl);

private:
    static void BuildReward(engine::Node& window, const state::GameManager& game);
    static void BuildButtons(engine::Node& window, rewards::GetFreeCoin& panel);
    static void BuildBarButton(engine::Node& bottomBar, rewards::GetFreeCoin& panel);
};

}  // namespace app
