#pragma once
// The shop screen: cash and boost items for diamonds, each bought after the player confirms
// the price, and the diamonds and permanent packs of the real-money lists, which this edition
// only shows. A pack the save record owns keeps its panel hidden. The section buttons scroll
// the list to a section.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "economy/GameProcess.h"
#include "engine/Component.h"
#include "engine/Lifecycle.h"
#include "engine/Node.h"
#include "engine/TextRedraw.h"
#include "rewards/BoostProduct.h"
#include "rewards/CoinProduct.h"
#include "rewards/DiamondProduct.h"
#include "rewards/PackProduct.h"

namespace engine {
class ScrollView;
}
namespace production {
class CoinItemPool;
}
namespace state {
class GameManager;
struct Database;
}  // namespace state

namespace rewards {

class ShopManager : public engine::Component, public engine::Lifecycle, public engine::TextRedraw {
public:
    // Fills every product's labels and hides the owned packs. Once, after wiring and after
    // the save record is loaded; the first ShowPopup does it when the scene did not.
    void Start() override;
    // A new language or notation: the products' amounts and times written again.
    void RedrawTexts() override;

    // true: the "Popup" sound, the coin amounts redrawn for the idle income of now, the
    // screen shown. false: hidden.
    void ShowPopup(bool value);

    // Diamond purchases, each behind the confirmation dialog. Too few diamonds, now or when
    // the player confirms, shows the "not enough diamonds" toast and buys nothing.
    void BuyCoin(int32_t index);
    void BuyBoost(int32_t index);
    // There is no store in this edition: these grant and show nothing.
    void BuyDiamond(int32_t index);
    void BuyPack(int32_t index);

    // Scrolls the list so that `section`, a node inside the scrolled content, sits
    // sectionOffset below the top of the view, as near as the list's ends allow.
    void MoveToBoth(const engine::Node& section);

    // One instant-cash amount for the current restaurant's idle income.
    double GetInstantCash();

    std::vector<PackProduct> packProduct;
    std::vector<CoinProduct> coinProduct;
    std::vector<BoostProduct> boostProduct;
    std::vector<DiamondProduct> diamondProduct;

    // The scrolling list; its content holds the sections.
    engine::ScrollView* shopRectransform = nullptr;
    float sectionOffset = 120.0f;
    // Hidden once every pack is owned.
    engine::Node* packHeader = nullptr;
    engine::Node* targetPopup = nullptr;
    // The running scene's when left null.
    state::GameManager* gameManager = nullptr;
    // Bought cash is credited at once and shown flying from the pool to coinTargetLabel; with
    // either left unwired there are no coins.
    production::CoinItemPool* coinItemPool = nullptr;
    engine::Node* coinTargetLabel = nullptr;

private:
    state::GameManager& Game();
    // The hub's save record; null before it is loaded.
    state::Database* Database();
    const economy::GameProcess* Process();
    bool Owns(const PackProduct& pack);
    void ShowPacks();
    void ShowDiamondProducts();
    void ShowBoostProducts();
    void ShowCoinProducts();
    // Asks before spending `price` diamonds; `bought` runs on confirmation if they are still
    // there, and then the "Purchased" sound.
    void Purchase(int32_t price, void (ShopManager::*bought)(int32_t), int32_t index);
    bool CanPay(int32_t price);
    void RefuseForDiamonds();
    void DeliverCoin(int32_t index);
    void DeliverBoost(int32_t index);

    bool started_ = false;
    // A process of the hub's balancing, for a hub that has none of its own.
    std::optional<economy::GameProcess> ownProcess_;
    // Lets a confirmation that outlives the shop do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rewards
