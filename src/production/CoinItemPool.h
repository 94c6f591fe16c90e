#pragma once
// The coin emitter for lump sums (offline earnings, bought cash): the whole sum goes to the
// player's cash at once, and a burst of coins leaves from around the emitter one after another
// and flies to a target to show it arriving, each coin standing for an equal share.

#include <cstdint>

#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/Template.h"

namespace engine {
class TaskScheduler;
}

namespace production {

class CoinItemPool : public engine::Component {
public:
    // `random` places the coins: a source for looks, never the game state's. Both must outlive
    // the emitter.
    CoinItemPool(engine::TaskScheduler& tasks, engine::Random& random);

    // Content: coins per burst, half the side of the square around the emitter where each
    // coin first flies to (pixels), and the seconds between two coins.
    int32_t itemCount = 5;
    float randomRadius = 60.0f;
    float spawnDeltaTime = 0.08f;
    // Required: where the coins are shown, and the coin view (its root carries a CoinItem).
    engine::Node* coinParent = nullptr;
    engine::Template coinPrefab;

    // Adds `cash` to the player's cash now and sends one burst flying to `target`, which must
    // outlive it; each coin stands for RoundEven(cash / itemCount).
    void Pool(engine::Node& target, double cash);

private:
    engine::Task Emit(engine::Node* target, double cash);

    engine::TaskGroup tasks_;
    engine::Random& random_;
};

}  // namespace production
