#pragma once
// Builds the offline-earnings popup: a framed window with the title, what was earned while
// away under a bag of cash, the collect button and the video button that offers twice the
// amount. The popup is a hidden popup layer in the given parent, its OfflinePopup on the layer.

#include "engine/Node.h"
#include "engine/Vec2.h"

namespace engine {
class Clock;
}
namespace rewards {
class OfflinePopup;
}
namespace localization {
class OfflineString;
}

namespace app {

class OfflinePopupView {
public:
    static constexpr engine::Vec2 kWindow{460.0f, 420.0f};

    // Layer "OfflinePopup" in `popups`; the popup reads the hub's save record and balancing
    // when it first shows. `clock` must outlive it.
    static rewards::OfflinePopup& Build(engine::Node& popups, const engine::Clock& clock);

private:
    static void BuildAmount(engine::Node& window, rewards::OfflinePopup& popup);
    static void BuildButtons(engine::Node& window, rewards::OfflinePopup& popup,
                             localization::OfflineString& captions);
};

}  // namespace app
