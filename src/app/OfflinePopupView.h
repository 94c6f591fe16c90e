#pragma once
// Builds the offline-earnings popup: a framed window with the title, what was earned while
// away under a bag of cash, the collect button and the video button that offers twice the
// amount. The popup is a hidden popup layer in the given parent, its OfflinePopup on the layer.

#include "engine/Node.h"
#include "engine/Vec2.h"

namespace engine {
class Clock;
class Random;
class TaskScheduler;
}  // namespace engine
namespace production {
class CoinItemPool;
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

    // The coins that carry the payment: a burst leaves from the bag and flies, drawn in
    // `coinLayer` (which must stay shown, above the popups), to `cashTarget`; the money is
    // credited as the payment is made, coins or not. Every
    // argument must outlive the popup; `looks` scatters the coins.
    static production::CoinItemPool& BuildCoins(rewards::OfflinePopup& popup,
                                                engine::Node& coinLayer, engine::Node& cashTarget,
                                                engine::TaskScheduler& tasks,
                                                engine::Random& looks);

private:
    static void BuildAmount(engine::Node& window, rewards::OfflinePopup& popup);
    static void BuildButtons(engine::Node& window, rewards::OfflinePopup& popup,
                             localization::OfflineString& captions);
};

}  // namespace app
