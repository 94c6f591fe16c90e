/*
 * Credits a lump sum at once, then plays it as coins from a coroutine. Pool calls SetCash before
 * starting Emit, so a burst cut short costs no money; each coin gets its route through
 * CoinItem::Init and then flies on its own.
 */
#include "production/CoinItemPool.h"

#include <array>

#include "economy/Rounding.h"
#include "engine/TaskWaits.h"
#include "production/CoinItem.h"
#include "production/ObjectPool.h"
#include "shell/SoundManager.h"
#include "state/GameManager.h"

namespace production {

CoinItemPool::CoinItemPool(engine::TaskScheduler& tasks, engine::Random& random)
    : tasks_(tasks), random_(random) {}

void CoinItemPool::Pool(engine::Node& target, double cash) {
    // The money is the player's from this moment, so a quit or a save while the coins fly
    // keeps it; the coins only show it arriving.
    state::GameManager::Instance().SetCash(cash);
    shell::SoundManager::Instance().Play("Collect");
    tasks_.Start(Emit(&target, cash));
}

engine::Task CoinItemPool::Emit(engine::Node* target, double cash) {
    const engine::Seconds waitForSeconds{static_cast<double>(spawnDeltaTime)};
    // Copied once, so a later change to itemCount alters neither the length of this burst nor the
    // shares. At 0 or less the loop never runs, and nothing divides by zero.
    const int32_t count = itemCount;
    for (int32_t k = count; k >= 1; --k) {
        const engine::Vec3 emitter = GetNode().WorldPosition();
        const float x = random_.Range(emitter.x - randomRadius, emitter.x + randomRadius);
        const float y = random_.Range(emitter.y - randomRadius, emitter.y + randomRadius);

        engine::Node& view = ObjectPool::Spawn(coinPrefab, emitter, 0.0f);
        if (coinParent) {
            ObjectPool::MoveInto(view, *coinParent);
        }
        if (auto* coin = view.GetComponent<CoinItem>()) {
            const std::array<engine::Vec3, 2> path{engine::Vec3{x, y, 0.0f},
                                                   target->WorldPosition()};
            // A cash of 1000 over 5 coins gives 200 each. Rounded shares need not add up to the
            // sum, which was already credited whole.
            coin->Init(path, economy::Rounding::RoundEven(cash / static_cast<double>(count)));
        }
        co_await waitForSeconds;
    }
}

}  // namespace production
