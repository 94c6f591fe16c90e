#pragma once
// Builds the coin burst for lump sums that go to the player's cash: a layer over the screens
// where the coins fly, the coin template, and the emitter in the middle of the canvas (where
// the offline-earnings and shop screens are tapped) aimed at the HUD's cash.

#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "production/CoinItemPool.h"

namespace engine {
class TaskScheduler;
}

namespace app {

class CashFeedbackView {
public:
    // What a screen needs to pay out with coins: emitter.Pool(*target, cash). Screens with an
    // emitter of their own draw its coins in `coinLayer` and aim them at `target` too.
    struct Parts {
        production::CoinItemPool* emitter = nullptr;
        engine::Node* target = nullptr;
        engine::Node* coinLayer = nullptr;
    };

    // The layer's name and that of the coins' node in it.
    static constexpr const char* kLayer = "CashFeedback";
    static constexpr const char* kCoinLayer = "Coins";

    // Adds the layer kLayer to `root` (the scene's root, after the HUD and the popups so the
    // coins fly over them). The coins fly to `target`, the HUD's cash icon; without one, to the
    // canvas's top-left corner. `looks` scatters the coins. `tasks` and `looks` must outlive
    // the layer.
    static Parts Build(engine::Node& root, engine::Node* target, engine::TaskScheduler& tasks,
                       engine::Random& looks);

    // One coin: the cash icon with its CoinItem. Every emitter's coins share the pool's "Coin"
    // queue, so emitters should make them from this one template.
    static engine::Template CoinTemplate();
};

}  // namespace app
