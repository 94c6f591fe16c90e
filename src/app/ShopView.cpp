/*
 * Fills a shop component from the constant catalogue below, then binds its products, captions and
 * buttons to the shop screen. Products are matched to the screen by position: the order of the
 * tables here decides both the numbered names looked up in the file and the index passed to the
 * buy methods. Stocking has to come before the binding table is written, and the pack multipliers,
 * the scroll list and the coin target are set only once binding has succeeded.
 */
#include "app/ShopView.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "app/Widgets.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "localization/ShopeeString.h"
#include "rewards/ShopManager.h"
#include "state/GameManager.h"

namespace app {

namespace {

using engine::Node;

// The catalogue, card by card as screens/Shop.json shows it. Cash is counted in instant-cash
// amounts (an hour of idle income each).
struct CoinOffer {
    int32_t value;
    int32_t price;
};
// Larger amounts cost less apiece: 10 for one, 80 / 10 = 8 each for ten, 180 / 24 = 7.5 each for
// twenty-four.
constexpr std::array<CoinOffer, 3> kCoins = {{{1, 10}, {10, 80}, {24, 180}}};

// Two rows, an hour and twelve hours, of the same three multipliers.
constexpr int32_t kHour = 3600;
constexpr std::array<int32_t, 2> kBoostTimes = {kHour, 12 * kHour};
constexpr std::array<int32_t, 3> kBoostMultipliers = {2, 3, 5};
// Rows follow `kBoostTimes` and columns `kBoostMultipliers`: [1][0], 150, is the price of twelve
// hours at 2. A change to either list needs the same change here.
constexpr std::array<std::array<int32_t, 3>, 2> kBoostPrices = {{{20, 30, 45}, {150, 220, 320}}};

struct DiamondOffer {
    const char* id;
    int32_t value;
    float price;
};
constexpr std::array<DiamondOffer, 3> kDiamonds = {{
    {"kt_diamonds_100", 100, 0.99f},
    {"kt_diamonds_550", 550, 4.99f},
    {"kt_diamonds_1200", 1200, 9.99f},
}};

// The online pack, then the offline pack.
struct PackOffer {
    const char* id;
    float price;
};
// The order is relied on again in `BuildPopup`, where the effects are listed online first.
constexpr std::array<PackOffer, 2> kPacks = {{{"onlinepack", 4.99f}, {"offlinepack", 2.99f}}};

// Where a section's heading lands after a jump, below the list's top edge.
constexpr float kJumpMargin = 30.0f;

// The shop's products with their labels still to be bound.
void Stock(rewards::ShopManager& shop) {
    // Appends without clearing, so it is meant for a newly added component; a second call would
    // double the products.
    for (const CoinOffer& offer : kCoins) {
        shop.coinProduct.push_back({offer.value, offer.price, nullptr, nullptr});
    }
    // Times outside, multipliers inside, so a boost's index is row * 3 + column: twelve hours at 2
    // is 1 * 3 + 0 = 3, shown as "boost4".
    for (std::size_t row = 0; row < kBoostTimes.size(); ++row) {
        for (std::size_t column = 0; column < kBoostMultipliers.size(); ++column) {
            shop.boostProduct.push_back({kBoostTimes[row], kBoostMultipliers[column],
                                         kBoostPrices[row][column], nullptr, nullptr});
        }
    }
    for (const DiamondOffer& offer : kDiamonds) {
        shop.diamondProduct.push_back({offer.id, offer.value, offer.price, nullptr, nullptr});
    }
    for (const PackOffer& offer : kPacks) {
        shop.packProduct.push_back({offer.id, offer.price, nullptr, nullptr});
    }
}

// Names in the screen file count from 1, indexes from 0: ("coin", 0, "Value") gives "coin1Value".
std::string Numbered(std::string_view what, std::size_t index, std::string_view part = {}) {
    return fmt::format("{}{}{}", what, index + 1, part);
}

}  // namespace

rewards::ShopManager& ShopView::Build(Screens& screens, engine::Scene& scene,
                                      const economy::Configuration& configuration, Hooks hooks) {
    // Uses the popups layer already in the scene if there is one, and otherwise builds it under
    // the root.
    Node* popups = scene.Find(screens.Path("Popups"));
    if (!popups) {
        popups = &screens.Build("Popups", scene.Root());
    }
    return BuildPopup(screens, *popups, Widgets::BelowConfirm(*popups), configuration,
                      std::move(hooks));
}

rewards::ShopManager& ShopView::BuildPopup(Screens& screens, Node& popups, int index,
                                           const economy::Configuration& configuration,
                                           Hooks hooks) {
    Node& layer = screens.Build("Shop", popups, index);
    auto& shop = layer.AddComponent<rewards::ShopManager>();
    shop.targetPopup = &layer;
    Node* window = layer.Find("Window");
    // Without a "Window" node the captions go on the layer itself.
    auto& captions = (window ? *window : layer).AddComponent<localization::ShopeeString>();
    auto& game = state::GameManager::Instance();
    // All products must be in place before the table takes references to their labels, since a
    // later push_back could move the elements and leave those references dangling.
    Stock(shop);

    ScreenBindings table;
    table.Field("cashTitle", captions.m_barCash)
        .Field("cashValue", game.shopScreenCash)
        .Field("diamondTitle", captions.m_barDiamond)
        .Field("diamondValue", game.shopScreenDiamond)
        .Field("boostsTitle", captions.m_boost)
        .Field("diamondsTitle", captions.m_diamond)
        .Field("freeTitle", captions.m_free)
        .Field("freeCaption", captions.m_get)
        .Field("packHeader", shop.packHeader)
        .Action("close", [&shop] { shop.ShowPopup(false); })
        .Action("freeDiamonds", [open = std::move(hooks.openFreeDiamonds)] {
            if (open) {
                open();
            }
        });
    for (std::size_t i = 0; i < shop.coinProduct.size(); ++i) {
        // Captured by value, as `i` is gone by the time of a click. The button "buyCoin1" calls
        // `BuyCoin(0)`.
        const auto index = static_cast<int32_t>(i);
        table.Field(Numbered("coin", i, "Value"), shop.coinProduct[i].valueLabel)
            .Field(Numbered("coin", i, "Price"), shop.coinProduct[i].priceLabel)
            .Action(Numbered("buyCoin", i), [&shop, index] { shop.BuyCoin(index); });
    }
    // Addresses of the caption fields, so binding writes into `captions` itself. They follow the
    // order of `boostProduct` and must match its count, two times by three multipliers.
    const std::array<engine::Label**, 6> boostTitles = {&captions.m_1Hour1,   &captions.m_1Hour2,
                                                        &captions.m_1Hour3,   &captions.m_12Hours1,
                                                        &captions.m_12Hours2, &captions.m_12Hours3};
    for (std::size_t i = 0; i < shop.boostProduct.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        table.Field(Numbered("boost", i, "Title"), *boostTitles[i])
            .Field(Numbered("boost", i, "Value"), shop.boostProduct[i].valueLabel)
            .Field(Numbered("boost", i, "Price"), shop.boostProduct[i].priceLabel)
            .Action(Numbered("buyBoost", i), [&shop, index] { shop.BuyBoost(index); });
    }
    for (std::size_t i = 0; i < shop.diamondProduct.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        table.Field(Numbered("diamond", i, "Value"), shop.diamondProduct[i].valueLabel)
            .Field(Numbered("diamond", i, "Price"), shop.diamondProduct[i].priceLabel)
            .Action(Numbered("buyDiamond", i), [&shop, index] { shop.BuyDiamond(index); });
    }
    // A local is enough here: the labels are bound and given their text before this function
    // returns.
    std::array<engine::Label*, kPacks.size()> multipliers{};
    for (std::size_t i = 0; i < shop.packProduct.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        table.Field(Numbered("pack", i), shop.packProduct[i].target)
            .Field(Numbered("pack", i, "Multiplier"), multipliers[i])
            .Field(Numbered("pack", i, "Price"), shop.packProduct[i].priceLabel)
            .Action(Numbered("buyPack", i), [&shop, index] { shop.BuyPack(index); });
    }
    // The section buttons bring their section under the list's top.
    auto sections = std::make_shared<std::array<Node*, 4>>();
    // The array is shared because the clicks come after this function has returned; the copies
    // held by the actions keep it alive.
    const std::array<const char*, 4> sectionNames = {"Coins", "Boosts", "Diamonds", "Packs"};
    for (std::size_t i = 0; i < sectionNames.size(); ++i) {
        const std::string name = sectionNames[i];
        std::string lower = name;
        // Lowers an ASCII capital: "Coins" gives the field "coinsSection" and the action
        // "toCoins".
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        table.Field(lower + "Section", (*sections)[i]).Action("to" + name, [&shop, sections, i] {
            if (Node* section = (*sections)[i]) {
                shop.MoveToBoth(*section);
            }
        });
    }
    Node* list = nullptr;
    Node* content = nullptr;
    table.Field("list", list).Field("content", content);
    // Leaves early on a mismatch, with the fault in `screens.Error()`, because the code below uses
    // the bound labels and the list without checking them for null.
    if (!screens.Bind(layer, table)) {
        return shop;
    }

    // Same order as `kPacks`; an effect of 2 is shown as "x2".
    const std::array<int32_t, kPacks.size()> effective = {
        configuration.boost.onlineBoostEffective, configuration.boost.offlineBoostEffective};
    for (std::size_t i = 0; i < multipliers.size(); ++i) {
        multipliers[i]->SetText("x" + std::to_string(effective[i]));
    }
    auto& scroll = list->AddComponent<engine::ScrollView>();
    scroll.content = content;
    scroll.ScrollTo({0, 0});
    shop.shopRectransform = &scroll;
    shop.sectionOffset = kJumpMargin;
    shop.coinItemPool = hooks.coinItemPool;
    // A target from the hooks comes first; otherwise it is the node of the cash label, which the
    // table has just bound.
    shop.coinTargetLabel = hooks.coinTarget ? hooks.coinTarget : &game.shopScreenCash->GetNode();
    return shop;
}

}  // namespace app
