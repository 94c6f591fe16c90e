#pragma once
// The offline-earnings popup of screens/OfflinePopup.json (what was earned while away under a
// bag of cash, the collect button and the video button that offers twice the amount) and the
// coins that carry the payment. Its OfflinePopup sits on the popup layer.

#include "app/Screens.h"
#include "engine/Node.h"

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

namespace app {

class OfflinePopupView {
public:
    // Layer "OfflinePopup" in `popups`; the popup reads the hub's save record and balancing
    // when it first shows. `clock` must outlive it.
    static rewards::OfflinePopup& Build(Screens& screens, engine::Node& popups,
                                        const engine::Clock& clock);
    // The same from the shipped screen files.
    static rewards::OfflinePopup& Build(engine::Node& popups, const engine::Clock& clock);

    // The coins that carry the payment: a burst leaves from the bag and flies, drawn in
    // `coinLayer` (which must stay shown, above the popups), to `cashTarget`; the money is
    // credited as the payment is made, coins or not. Every
    // argument must outlive the popup; `looks` scatters the coins.
    static production::CoinItemPool& BuildCoins(rewards::OfflinePopup& popup,
                                                engine::Node& coinLayer, engine::Node& cashTarget,
                                                engine::TaskScheduler& tasks,
                                                engine::Random& looks);
};

}  // namespace app
