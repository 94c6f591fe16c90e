#pragma once
// The coin emitter for lump sums (offline earnings, bought cash): a burst of coins leaves from
// around its own place one after another and flies to a target, each coin crediting an equal
// share when it lands, so the money arrives with the coins.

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

    // One burst flying to `target`, which must outlive it; together the coins credit
    // itemCount x RoundEven(cash / itemCount).
    void Pool(engine::Node& target, double cash);

private:
    engine::Task Emit(engine::Node* target, double cash);

    engine::TaskGroup tasks_;
    engine::Random& random_;
};

}  // namespace production
