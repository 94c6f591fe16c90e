#pragma once
// The free-diamonds panel of screens/FreeDiamonds.json (the diamonds one reward gives, the
// daily claim button and, in its place once claimed, the video button with its caption or the
// cool-down time left) and the bottom-bar button that opens it, with a badge that shows while
// the daily claim waits.

#include <optional>
#include <string>

#include "app/Screens.h"
#include "engine/Node.h"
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
    // On the bottom bar, next to the settings button.
    static constexpr engine::Vec3 kBarButton{-124.0f, 0.0f, 0.0f};

    // Layer "FreeDiamonds" in `popups` and button "FreeDiamonds" in `bottomBar`. The panel
    // reads the hub's save record and balancing when it starts and asks `timeUrl` for the
    // time (the device clock tells it when unset). `tasks`, `clock` and `web` must outlive it;
    // `game` only lends its balancing to the amount shown.
    static rewards::GetFreeCoin& Build(Screens& screens, engine::Node& popups,
                                       engine::Node& bottomBar, engine::TaskScheduler& tasks,
                                       const engine::Clock& clock, engine::WebClient& web,
                                       state::GameManager& game,
                                       std::optional<std::string> timeUrl);
    // The same from the shipped screen files.
    static rewards::GetFreeCoin& Build(engine::Node& popups, engine::Node& bottomBar,
                                       engine::TaskScheduler& tasks, const engine::Clock& clock,
                                       engine::WebClient& web, state::GameManager& game,
                                       std::optional<std::string> timeUrl);

private:
    static void BuildBarButton(engine::Node& bottomBar, rewards::GetFreeCoin& panel);
};

}  // namespace app
