/*
 * Sets up a coin burst: a layer with a node to hold the coins, an emitter with its settings and
 * coin template, and a target to fly to. The caller gets pointers to all three and starts a burst
 * through the emitter.
 */
#include "app/CashFeedbackView.h"

#include "app/Widgets.h"
#include "engine/Picture.h"
#include "engine/Scene.h"
#include "production/CoinItem.h"
#include "production/ObjectPool.h"

namespace app {

namespace {

constexpr engine::Vec2 kCoinSize{40.0f, 40.0f};
// Where the screens' collect and buy buttons are.
constexpr engine::Vec3 kEmitter{270.0f, 560.0f, 0.0f};
// Sets both the emitter's item count and the number prespawned, so the two stay equal.
constexpr int32_t kCoins = 10;
constexpr float kScatter = 90.0f;
constexpr float kBetweenCoins = 0.05f;
constexpr float kCoinSpeed = 9.0f;

}  // namespace

CashFeedbackView::Parts CashFeedbackView::Build(engine::Node& root, engine::Node* target,
                                                engine::TaskScheduler& tasks,
                                                engine::Random& looks) {
    // The layer is the canvas itself: its space is canvas pixels, like the coins' waypoints.
    engine::Node& layer = root.AddChild(kLayer);
    engine::Node& coins = layer.AddChild(kCoinLayer);
    engine::Node& emitterNode = Widgets::Place(layer, "Emitter", kEmitter, {});
    auto& emitter = emitterNode.AddComponent<production::CoinItemPool>(tasks, looks);
    emitter.itemCount = kCoins;
    emitter.randomRadius = kScatter;
    emitter.spawnDeltaTime = kBetweenCoins;
    emitter.coinParent = &coins;
    emitter.coinPrefab = CoinTemplate();
    // With no running scene the prespawn is skipped, and the emitter is still returned fully
    // wired.
    if (engine::Scene::Running()) {
        production::ObjectPool::Prespawn(emitter.coinPrefab, kCoins);
    }

    if (!target) {
        // Keeps the returned target non-null, so a caller can dereference it without a check.
        target = &Widgets::Place(layer, "Target", {0, 0, 0}, {});
    }
    return {&emitter, target, &coins};
}

engine::Template CashFeedbackView::CoinTemplate() {
    return engine::Template("Coin", [](engine::Node& view) {
        view.size = kCoinSize;
        view.AddComponent<engine::Picture>("icons/cash", kCoinSize);
        view.AddComponent<production::CoinItem>().movementSpeed = kCoinSpeed;
    });
}

}  // namespace app
